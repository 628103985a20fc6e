#pragma once
#include <string>
#include <string_view>

namespace platform {

class Log;

enum class ProgressionStatus { Undefined, Start, Complete, Fail };

std::string_view ProgressionStatusName(ProgressionStatus status);

// The progression-analytics service: how players get on through the levels.
class ProgressionAnalytics {
public:
    virtual ~ProgressionAnalytics() = default;

    // Starts the service with the keys configured for the running platform. The keys are the back
    // end's settings, never the game's code, and never appear in a log; a back end without keys
    // for the platform warns once and sends nothing.
    virtual void Initialize() = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;

    // Hands on what the back end buffered; the front end calls it after the store's flush. False
    // when it could not (the events stay buffered).
    virtual bool Flush() { return true; }
    // The log for the back end's own messages (the world's); it must outlive the back end's use.
    virtual void SetLog(Log& /*log*/) {}
};

} // namespace platform
