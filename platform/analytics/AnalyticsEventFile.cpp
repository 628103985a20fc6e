/*
 * Turns analytics events into JSON lines in memory and appends them to a file in batches. Append
 * adds finished lines to the pending list; Flush and the destructor both write through
 * WritePending, which clears the list once the whole batch has been written and closed without
 * error. Flush adds the logging, which the destructor leaves out.
 */
#include "platform/analytics/AnalyticsEventFile.h"

#include "platform/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fmt/format.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

// unique_ptr calls its deleter for non-null pointers only, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// A write that failed half-way leaves a line without its newline; the next event must not be glued
// onto it, or both would be lost to a reader.
bool EndsWithoutNewline(const std::filesystem::path& file) {
    FileHandle in(std::fopen(file.c_str(), "rb"));
    // A missing file fails to open and an empty one has no last byte to seek to; neither needs a
    // newline first.
    if (!in || std::fseek(in.get(), -1, SEEK_END) != 0) return false;
    return std::fgetc(in.get()) != '\n';
}

} // namespace

AnalyticsEventFile::AnalyticsEventFile(std::filesystem::path file, Clock clock)
    : _file(std::move(file)), _clock(std::move(clock)) {
    if (!_clock) _clock = [] { return std::chrono::system_clock::now(); };
}

AnalyticsEventFile::~AnalyticsEventFile() {
    WritePending();
}

std::string AnalyticsEventFile::Timestamp(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(time.time_since_epoch());
    auto seconds = duration_cast<std::chrono::seconds>(sinceEpoch);
    auto millis = sinceEpoch - seconds;
    // The cast to seconds rounds toward zero: -250 ms gives 0 s and -250 ms, which becomes -1 s
    // and 750 ms, printed as 1969-12-31T23:59:59.750Z.
    if (millis.count() < 0) { // before 1970: keep the fraction positive
        seconds -= std::chrono::seconds(1);
        millis += std::chrono::seconds(1);
    }
    const std::time_t whole = static_cast<std::time_t>(seconds.count());
    std::tm utc{};
    if (gmtime_r(&whole, &utc) == nullptr) return "invalid time";
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis.count());
}

void AnalyticsEventFile::Append(std::string_view service, std::string_view event,
                                const Parameters& parameters, std::optional<double> valueToSum) {
    if (_pending.size() >= MAX_PENDING) {
        // The drop count is never reset, so this warning appears once in the object's life,
        // however many events follow.
        if (_dropped == 0 && _log != nullptr) {
            _log->Warning(
                fmt::format("analytics events dropped: {} are waiting for {}, which cannot be written",
                            MAX_PENDING, _file.string()));
        }
        ++_dropped;
        return;
    }
    // The ordered type keeps the fields in the order they are set here; the plain json type would
    // sort them by name.
    nlohmann::ordered_json line;
    line["time"] = Timestamp(_clock());
    line["service"] = service;
    line["event"] = event;
    if (valueToSum) line["valueToSum"] = *valueToSum; // a non-finite value is written as null
    line["parameters"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters)
        line["parameters"][key] = value;
    // Names and parameters come from anywhere in the game: bytes that are not UTF-8 become U+FFFD
    // instead of an exception that would lose the event.
    _pending.push_back(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}

bool AnalyticsEventFile::Flush() {
    if (WritePending()) {
        _failing = false;
        return true;
    }
    // Warns on the first failure of a row; a success clears the flag, so a later failure is
    // reported again.
    if (!_failing && _log != nullptr) _log->Warning("analytics events could not be written: " + _lastError);
    _failing = true;
    return false;
}

bool AnalyticsEventFile::WritePending() {
    if (_pending.empty()) return true;
    std::error_code ec;
    // A bare file name has no parent, and there is then no directory to create.
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
    if (ec) {
        _lastError =
            fmt::format("{}: cannot create the directory: {}", _file.parent_path().string(), ec.message());
        return false;
    }
    // Looked up before the file is opened for appending, which creates it when missing.
    const bool tornTail = EndsWithoutNewline(_file);
    FileHandle out(std::fopen(_file.c_str(), "ab"));
    if (!out) {
        _lastError = fmt::format("{}: {}", _file.string(), std::strerror(errno));
        return false;
    }
    bool written = !tornTail || std::fputc('\n', out.get()) != EOF;
    for (size_t i = 0; written && i < _pending.size(); ++i) {
        written = std::fwrite(_pending[i].data(), 1, _pending[i].size(), out.get()) == _pending[i].size();
    }
    written = written && std::fflush(out.get()) == 0;
    // Saved at once, because fclose may change errno before the message is built.
    const int error = errno;
    // release() hands the pointer over so that the deleter does not close it a second time. The
    // result counts, since closing can still report a write error.
    if (std::fclose(out.release()) != 0) written = false;
    if (!written) {
        _lastError = fmt::format("{}: {}", _file.string(), std::strerror(error));
        return false;
    }
    _pending.clear();
    _lastError.clear();
    return true;
}

} // namespace platform
