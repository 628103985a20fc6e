/*
 * Owns the social and the progression service and passes log and flush calls on to both. The
 * services come from one of three places: recording ones by default, ones handed in by the caller,
 * or a pair that shares one event file.
 */
#include "platform/analytics/Analytics.h"

#include "platform/analytics/AnalyticsEventFile.h"
#include "platform/analytics/FileProgressionAnalytics.h"
#include "platform/analytics/FileSocialAnalytics.h"
#include "platform/analytics/RecordingProgressionAnalytics.h"
#include "platform/analytics/RecordingSocialAnalytics.h"
#include "platform/core/Assert.h"

namespace platform {

Analytics::Analytics()
    : social(std::make_unique<RecordingSocialAnalytics>()),
      progression(std::make_unique<RecordingProgressionAnalytics>()) {}

Analytics::Analytics(std::unique_ptr<SocialAnalytics> socialService,
                     std::unique_ptr<ProgressionAnalytics> progressionService)
    : social(std::move(socialService)), progression(std::move(progressionService)) {
    // Checks the members, not the parameters, which are empty after the moves above.
    BAKELINE_ASSERT(social != nullptr && progression != nullptr, "Analytics needs both services");
}

std::unique_ptr<Analytics> Analytics::WithEventFile(const std::filesystem::path& saveDirectory,
                                                    const ProgressionSettings::Environment& environment,
                                                    std::string_view platformName) {
    // Shared by both services: their events go through one buffer in the order they happen, and
    // the file object lives until the last service lets go of it.
    auto file = std::make_shared<AnalyticsEventFile>(saveDirectory / AnalyticsEventFile::FILE_NAME);
    ProgressionKeysReading keys = ProgressionSettings::Read(platformName, saveDirectory, environment);
    return std::make_unique<Analytics>(
        std::make_unique<FileSocialAnalytics>(file),
        std::make_unique<FileProgressionAnalytics>(file, std::move(keys), std::string(platformName)));
}

SocialAnalytics& Analytics::Social() const {
    // Checked on each call because the pointer is a public member and can be replaced or emptied
    // after construction.
    BAKELINE_ASSERT(social != nullptr, "Analytics.social is empty");
    return *social;
}

ProgressionAnalytics& Analytics::Progression() const {
    BAKELINE_ASSERT(progression != nullptr, "Analytics.progression is empty");
    return *progression;
}

void Analytics::SetLog(Log& log) {
    Social().SetLog(log);
    Progression().SetLog(log);
}

bool Analytics::Flush() {
    // Both run even when the first fails: they may write to different places.
    const bool socialFlushed = Social().Flush();
    // With a shared event file this second call finds nothing pending after a success and returns
    // true; after a failure it tries the same events again.
    const bool progressionFlushed = Progression().Flush();
    return socialFlushed && progressionFlushed;
}

} // namespace platform
