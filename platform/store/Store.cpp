#include "platform/store/Store.h"

namespace platform {

bool Store::HasKey(const std::string& key) const {
    return _values.count(key) != 0;
}

int32_t Store::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (const auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return defaultValue;
}

std::string Store::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void Store::SetInt(const std::string& key, int32_t value) {
    // Writing the value a key already holds changes nothing durable; skipping it keeps frames that
    // rewrite a key every frame free of work and allocation.
    auto it = _values.find(key);
    if (it != _values.end()) {
        if (const auto* v = std::get_if<int32_t>(&it->second); v != nullptr && *v == value) return;
    }
    _values[key] = value;
    _pending[key] = Value(value);
}

void Store::SetString(const std::string& key, const std::string& value) {
    auto it = _values.find(key);
    if (it != _values.end()) {
        if (const auto* v = std::get_if<std::string>(&it->second); v != nullptr && *v == value) return;
    }
    _values[key] = value;
    _pending[key] = Value(value);
}

void Store::DeleteKey(const std::string& key) {
    if (_values.erase(key) != 0) _pending[key] = std::nullopt;
}

void Store::DeleteAll() {
    for (const auto& [key, value] : _values)
        _pending[key] = std::nullopt;
    _values.clear();
}

bool Store::Flush() {
    if (_pending.empty()) return true;
    if (!Persist(_pending)) return false;
    _pending.clear();
    return true;
}

} // namespace platform
