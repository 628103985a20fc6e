#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Information and warning lines. Writes to standard error unless muted, and keeps every line in
// memory while recording (tests and the driver read them back).
class Log {
public:
    void Info(std::string_view text);
    void Warning(std::string_view text);

    void SetEcho(bool echoToStderr) { _echo = echoToStderr; }
    void SetRecording(bool recording) { _recording = recording; }
    const std::vector<LogLine>& Lines() const { return _lines; }
    // Lines recorded since the last call, removed from the record.
    std::vector<LogLine> TakeLines();
    bool HasWarnings() const;

private:
    void Write(LogLevel level, std::string_view text);

    bool _echo = true;
    bool _recording = true;
    std::vector<LogLine> _lines;
};

} // namespace platform
