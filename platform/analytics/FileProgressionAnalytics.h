#pragma once
#include "platform/analytics/AnalyticsEventFile.h"
#include "platform/analytics/ProgressionAnalytics.h"
#include "platform/analytics/ProgressionSettings.h"
#include "platform/core/Log.h"

#include <memory>
#include <string>

namespace platform {

// The progression service on the local event file: each progression event becomes a line of
// service "progression" named after the progression, with its status as the parameter "status".
// It sends only once initialised with keys for the running platform; the keys stay in memory and
// appear in no line and no message.
class FileProgressionAnalytics final : public ProgressionAnalytics {
public:
    static constexpr std::string_view NAME = "Progression";
    static constexpr std::string_view SERVICE = "progression";

    FileProgressionAnalytics(std::shared_ptr<AnalyticsEventFile> file, ProgressionKeysReading settings,
                             std::string platformName);
    // Holds a pointer to its own log until the world's is set: never copied or moved.
    FileProgressionAnalytics(const FileProgressionAnalytics&) = delete;
    FileProgressionAnalytics& operator=(const FileProgressionAnalytics&) = delete;

    // Logs the settings' warnings; without keys, warns that the platform is unsupported and sends
    // nothing from then on. Starting again changes nothing.
    void Initialize() override;
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression) override;
    bool Flush() override { return _file->Flush(); }
    void SetLog(Log& log) override;

    bool IsSending() const { return _state == State::Sending; }

private:
    enum class State { NotStarted, Sending, Unsupported };

    std::shared_ptr<AnalyticsEventFile> _file;
    ProgressionKeysReading _settings;
    std::string _platformName;
    State _state = State::NotStarted;
    bool _warnedNotStarted = false;
    Log _ownLog; // until the world's log is set
    Log* _log = &_ownLog;
};

} // namespace platform
