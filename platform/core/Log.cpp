/*
 * Sends each line to standard error, to an in-memory record, to both or to neither, as two
 * independent switches decide.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace platform {

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    if (_echo) {
        // The view need not end in a NUL, so its length goes along as the precision, which printf
        // takes as an int.
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Warning ? "warning: " : "",
                     static_cast<int>(text.size()), text.data());
    }
    if (_recording) _lines.push_back({level, std::string(text)});
}

std::vector<LogLine> Log::TakeLines() {
    std::vector<LogLine> out;
    out.swap(_lines);
    return out;
}

bool Log::HasWarnings() const {
    for (const auto& line : _lines)
        if (line.level == LogLevel::Warning) return true;
    return false;
}

} // namespace platform
