#include "platform/analytics/RecordingSocialAnalytics.h"

#include <string>

namespace platform {

namespace {
// Room for the calls of a long session, and entries (with room for a key and a value each) for the
// parameters of the events among them; past that, recording takes from the heap as it goes.
constexpr size_t CALL_ROOM = 256;
constexpr size_t SPARE_ENTRIES = 64;
constexpr size_t ENTRY_TEXT_ROOM = 32;
} // namespace

RecordingSocialAnalytics::RecordingSocialAnalytics() {
    calls.reserve(CALL_ROOM);
    _spareEntries.reserve(SPARE_ENTRIES);
    Parameters made;
    for (size_t i = 0; i < SPARE_ENTRIES; ++i) {
        made.emplace(std::to_string(i), std::string());
        Parameters::node_type entry = made.extract(made.begin());
        entry.key().reserve(ENTRY_TEXT_ROOM);
        entry.mapped().reserve(ENTRY_TEXT_ROOM);
        _spareEntries.push_back(std::move(entry));
    }
}

RecordingSocialAnalytics::Parameters RecordingSocialAnalytics::Copy(const Parameters& parameters) {
    Parameters copy;
    for (const auto& [key, value] : parameters) {
        const bool fits = !_spareEntries.empty() && _spareEntries.back().key().capacity() >= key.size() &&
                          _spareEntries.back().mapped().capacity() >= value.size();
        if (!fits) {
            copy.emplace_hint(copy.end(), key, value);
            continue;
        }
        Parameters::node_type entry = std::move(_spareEntries.back());
        _spareEntries.pop_back();
        entry.key().assign(key);
        entry.mapped().assign(value);
        copy.insert(copy.end(), std::move(entry));
    }
    return copy;
}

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
    calls.push_back({CallKind::LogAppEvent, name, valueToSum, Copy(parameters)});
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
