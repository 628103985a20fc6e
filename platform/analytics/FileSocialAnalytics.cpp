/*
 * Forwards app activations and app events to the shared event file. Neither waits for Init, so
 * events logged before it are kept as well.
 */
#include "platform/analytics/FileSocialAnalytics.h"

#include "platform/core/Assert.h"

namespace platform {

FileSocialAnalytics::FileSocialAnalytics(std::shared_ptr<AnalyticsEventFile> file) : _file(std::move(file)) {
    BAKELINE_ASSERT(_file != nullptr, "FileSocialAnalytics needs an event file");
}

void FileSocialAnalytics::Init(InitCallback onInitialized, VisibilityCallback /*onVisibility*/) {
    // Set before the callback runs, so that code inside it already sees IsInitialized() as true.
    _initialized = true;
    if (onInitialized) onInitialized();
}

void FileSocialAnalytics::ActivateApp() {
    _file->Append(SERVICE, ACTIVATE_APP_EVENT, {});
}

void FileSocialAnalytics::LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                                      const Parameters& parameters) {
    _file->Append(SERVICE, name, parameters, valueToSum);
}

} // namespace platform
