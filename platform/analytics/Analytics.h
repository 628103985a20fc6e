#pragma once
#include "platform/analytics/ProgressionAnalytics.h"
#include "platform/analytics/ProgressionSettings.h"
#include "platform/analytics/SocialAnalytics.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace platform {

class Log;

// The two analytics services the game reports to. Both default to recording back ends, so nothing
// leaves the machine unless a front end puts real ones in.
class Analytics {
public:
    Analytics();
    Analytics(std::unique_ptr<SocialAnalytics> socialService,
              std::unique_ptr<ProgressionAnalytics> progressionService);

    // The default of a real game: both services on one event file (AnalyticsEventFile::FILE_NAME)
    // in the save directory, the progression keys read from the settings of `platformName`.
    static std::unique_ptr<Analytics> WithEventFile(
        const std::filesystem::path& saveDirectory,
        const ProgressionSettings::Environment& environment = ProgressionSettings::ProcessEnvironment(),
        std::string_view platformName = ProgressionSettings::CurrentPlatform());

    SocialAnalytics& Social() const;
    ProgressionAnalytics& Progression() const;

    // The log for the services' own messages: the world's, set once the world exists.
    void SetLog(Log& log);
    // Writes what the services buffered; called after the store's flush, at the end of a frame.
    // False when a service could not (its events stay buffered for the next call).
    bool Flush();

    std::unique_ptr<SocialAnalytics> social;
    std::unique_ptr<ProgressionAnalytics> progression;
};

} // namespace platform
