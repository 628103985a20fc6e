/*
 * Passes progression events to the shared event file, gated by a small state machine. Initialize
 * moves from NotStarted to Sending or Unsupported, depending on whether the settings hold keys,
 * and neither state is left again. Events are appended in Sending and dropped in the other two.
 */
#include "platform/analytics/FileProgressionAnalytics.h"

#include "platform/core/Assert.h"

#include <fmt/format.h>

namespace platform {

FileProgressionAnalytics::FileProgressionAnalytics(std::shared_ptr<AnalyticsEventFile> file,
                                                   ProgressionKeysReading settings, std::string platformName)
    : _file(std::move(file)), _settings(std::move(settings)), _platformName(std::move(platformName)) {
    BAKELINE_ASSERT(_file != nullptr, "FileProgressionAnalytics needs an event file");
    // Messages logged before SetLog go to this private log, which is told not to record them.
    _ownLog.SetRecording(false);
}

void FileProgressionAnalytics::SetLog(Log& log) {
    _log = &log;
    // The file warns about failed writes and dropped events itself, so it needs the same log.
    _file->SetLog(log);
}

void FileProgressionAnalytics::Initialize() {
    if (_state != State::NotStarted) return;
    for (const std::string& warning : _settings.warnings)
        _log->Warning(fmt::format("{}: {}", NAME, warning));
    if (!_settings.keys) {
        _log->Warning(fmt::format("{}: Unsupported platform (events will not be sent in editor; or missing "
                                  "platform in settings): {}",
                                  NAME, _platformName));
        _state = State::Unsupported;
        return;
    }
    _state = State::Sending;
}

void FileProgressionAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression) {
    // Before the start one warning covers all dropped events. Unsupported needs none here, as
    // Initialize has already given it.
    if (_state == State::NotStarted && !_warnedNotStarted) {
        _warnedNotStarted = true;
        _log->Warning(
            fmt::format("{}: not initialised yet; progression events are dropped until it is", NAME));
    }
    if (_state != State::Sending) return;
    _file->Append(SERVICE, progression, {{"status", std::string(ProgressionStatusName(status))}});
}

} // namespace platform
