#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log;

// The local event log the analytics services write to: one JSON object per line,
//   {"time":"2024-05-01T12:00:00.125Z","service":"social","event":"Level Passed",
//    "parameters":{"Level Number":"3"}}
// (plus "valueToSum" when an event has one). Events are kept in memory when they happen and
// appended to the file by Flush, which the front end calls after the store's flush, so the file
// is written once per frame at most and a crash loses at most the events of the last frame.
class AnalyticsEventFile {
public:
    static constexpr const char* FILE_NAME = "analytics-events.jsonl";
    // Events kept while the file cannot be written; later ones are counted and dropped, so a
    // broken disk never grows the game's memory without bound.
    static constexpr size_t MAX_PENDING = 4096;

    using Clock = std::function<std::chrono::system_clock::time_point()>;
    using Parameters = std::map<std::string, std::string>;

    // An empty clock uses the system clock. The file and its directory are created on the first
    // flush that has something to write.
    explicit AnalyticsEventFile(std::filesystem::path file, Clock clock = {});
    // Writes what is still pending; says nothing when that fails (the log may be gone by now).
    ~AnalyticsEventFile();
    AnalyticsEventFile(const AnalyticsEventFile&) = delete;
    AnalyticsEventFile& operator=(const AnalyticsEventFile&) = delete;

    void Append(std::string_view service, std::string_view event, const Parameters& parameters,
                std::optional<double> valueToSum = std::nullopt);
    // Appends the pending events to the file. Returns false and keeps them when the file cannot be
    // written; the first failure after a success is logged as a warning, with LastError.
    bool Flush();

    // The log that warnings go to; it must outlive this file or be replaced before it goes.
    void SetLog(Log& log) { _log = &log; }
    const std::filesystem::path& File() const { return _file; }
    std::string_view LastError() const { return _lastError; }
    size_t PendingCount() const { return _pending.size(); }
    size_t DroppedCount() const { return _dropped; }

    // "2024-05-01T12:00:00.125Z": UTC, milliseconds.
    static std::string Timestamp(std::chrono::system_clock::time_point time);

private:
    bool WritePending();

    std::filesystem::path _file;
    Clock _clock;
    Log* _log = nullptr;
    std::vector<std::string> _pending; // finished lines, newline included
    size_t _dropped = 0;
    std::string _lastError;
    bool _failing = false;
};

} // namespace platform
