#include "platform/store/Store.h"

namespace platform {

namespace {
// Entries made with the store for keys yet to come, and the room of each for its key.
constexpr size_t SPARE_ENTRIES = 8;
constexpr size_t SPARE_KEY_ROOM = 48;
constexpr size_t SPARE_ROOM = 32; // entries of deleted keys kept for reuse at most
} // namespace

Store::Store() {
    _spare.reserve(SPARE_ROOM);
    _spareValues.reserve(SPARE_ROOM);
    Values made;
    Changes pending;
    for (size_t i = 0; i < SPARE_ENTRIES; ++i) {
        const std::string key(1, static_cast<char>('a' + i));
        made.emplace(key, Value(0));
        pending.emplace(key, std::nullopt);
    }
    while (!made.empty()) {
        _spareValues.push_back(made.extract(made.begin()));
        _spareValues.back().key().reserve(SPARE_KEY_ROOM);
        _spare.push_back(pending.extract(pending.begin()));
        _spare.back().key().reserve(SPARE_KEY_ROOM);
    }
}

bool Store::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

int32_t Store::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (const auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return defaultValue;
}

std::string Store::GetString(std::string_view key, const std::string& defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void Store::SetInt(std::string_view key, int32_t value) {
    // Writing the value a key already holds changes nothing durable; skipping it keeps frames that
    // rewrite a key every frame free of work and allocation.
    auto it = _values.find(key);
    if (it != _values.end()) {
        if (const auto* v = std::get_if<int32_t>(&it->second); v != nullptr && *v == value) return;
    }
    Put(key, Value(value));
}

void Store::SetString(std::string_view key, const std::string& value) {
    auto it = _values.find(key);
    if (it != _values.end()) {
        if (const auto* v = std::get_if<std::string>(&it->second); v != nullptr && *v == value) return;
    }
    Put(key, Value(value));
}

void Store::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    if (_spareValues.size() < SPARE_ROOM) {
        _spareValues.push_back(_values.extract(it));
    } else {
        _values.erase(it);
    }
    Pend(key, std::nullopt);
}

void Store::Put(std::string_view key, Value value) {
    auto it = _values.find(key);
    if (it != _values.end()) {
        it->second = value;
    } else if (!_spareValues.empty()) {
        Values::node_type entry = std::move(_spareValues.back());
        _spareValues.pop_back();
        entry.key().assign(key);
        entry.mapped() = value;
        _values.insert(std::move(entry));
    } else {
        _values.emplace(std::string(key), value);
    }
    Pend(key, std::move(value));
}

void Store::Pend(std::string_view key, std::optional<Value> value) {
    auto it = _pending.find(key);
    if (it != _pending.end()) {
        it->second = std::move(value);
        return;
    }
    if (_spare.empty()) {
        _pending.emplace(std::string(key), std::move(value));
        return;
    }
    Changes::node_type entry = std::move(_spare.back());
    _spare.pop_back();
    entry.key().assign(key);
    entry.mapped() = std::move(value);
    _pending.insert(std::move(entry));
}

void Store::DeleteAll() {
    for (const auto& [key, value] : _values)
        _pending[key] = std::nullopt;
    _values.clear();
}

bool Store::Flush() {
    if (_pending.empty()) return true;
    if (!Persist(_pending)) return false;
    while (!_pending.empty())
        _spare.push_back(_pending.extract(_pending.begin()));
    return true;
}

} // namespace platform
