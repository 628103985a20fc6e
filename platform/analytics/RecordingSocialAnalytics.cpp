#include "platform/analytics/RecordingSocialAnalytics.h"

namespace platform {

void RecordingSocialAnalytics::Init(InitCallback onInitialized, VisibilityCallback onVisibility) {
    calls.push_back({CallKind::Init, {}, std::nullopt, {}});
    _onInitialized = std::move(onInitialized);
    _onVisibility = std::move(onVisibility);
}

void RecordingSocialAnalytics::ActivateApp() {
    calls.push_back({CallKind::ActivateApp, {}, std::nullopt, {}});
}

void RecordingSocialAnalytics::LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                                           const Parameters& parameters) {
    calls.push_back({CallKind::LogAppEvent, name, valueToSum, parameters});
}

void RecordingSocialAnalytics::CompleteInit(bool succeeded) {
    _initialized = succeeded;
    // Moved out first: the callback may start the service again.
    InitCallback callback = std::move(_onInitialized);
    _onInitialized = nullptr;
    if (callback) callback();
}

void RecordingSocialAnalytics::SetGameShown(bool shown) {
    if (_onVisibility) _onVisibility(shown);
}

} // namespace platform
