#include "platform/store/Store.h"

#include <utility>

namespace platform {

namespace {
// Entries made with the store for keys yet to come, and the room of each for its key.
constexpr size_t SPARE_ENTRIES = 24;
constexpr size_t SPARE_KEY_ROOM = 48;
constexpr size_t SPARE_ROOM = 64; // entries of deleted keys kept for reuse at most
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
    Put(key, ValueView(value));
}

void Store::SetString(std::string_view key, std::string_view value) {
    auto it = _values.find(key);
    if (it != _values.end()) {
        if (const auto* v = std::get_if<std::string>(&it->second); v != nullptr && *v == value) return;
    }
    Put(key, ValueView(value));
}

void Store::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    if (_spareValues.size() < SPARE_ROOM) {
        _spareValues.push_back(_values.extract(it));
    } else {
        _values.erase(it);
    }
    ++_revision;
    Pend(key, std::nullopt);
}

void Store::Assign(Value& to, const ValueView& value) {
    if (const auto* number = std::get_if<int32_t>(&value)) {
        to = *number;
        return;
    }
    const std::string_view text = std::get<std::string_view>(value);
    if (auto* held = std::get_if<std::string>(&to)) {
        held->assign(text);
    } else {
        to.emplace<std::string>(text);
    }
}

namespace {
// The spare entry, from the back of `spares`, whose key buffer holds `key` without growing; the
// last one when none does.
template <class Node>
Node TakeSpare(std::vector<Node>& spares, std::string_view key) {
    size_t pick = spares.size() - 1;
    for (size_t i = spares.size(); i-- > 0;) {
        if (spares[i].key().capacity() >= key.size()) {
            pick = i;
            break;
        }
    }
    std::swap(spares[pick], spares.back());
    Node entry = std::move(spares.back());
    spares.pop_back();
    entry.key().assign(key);
    return entry;
}
} // namespace

void Store::Put(std::string_view key, const ValueView& value) {
    auto it = _values.find(key);
    if (it != _values.end()) {
        Assign(it->second, value);
    } else if (!_spareValues.empty()) {
        Values::node_type entry = TakeSpare(_spareValues, key);
        Assign(entry.mapped(), value);
        _values.insert(std::move(entry));
    } else {
        Value made;
        Assign(made, value);
        _values.emplace(std::string(key), std::move(made));
    }
    ++_revision;
    Pend(key, value);
}

void Store::Pend(std::string_view key, const std::optional<ValueView>& value) {
    auto write = [&value](std::optional<Value>& to) {
        if (!value) {
            to.reset();
            return;
        }
        if (!to) to.emplace();
        Assign(*to, *value);
    };
    auto it = _pending.find(key);
    if (it != _pending.end()) {
        write(it->second);
        return;
    }
    if (_spare.empty()) {
        write(_pending.emplace(std::string(key), std::nullopt).first->second);
        return;
    }
    Changes::node_type entry = TakeSpare(_spare, key);
    write(entry.mapped());
    _pending.insert(std::move(entry));
}

void Store::DeleteAll() {
    for (const auto& [key, value] : _values)
        _pending[key] = std::nullopt;
    _values.clear();
    ++_revision;
}

bool Store::Flush() {
    if (_pending.empty()) return true;
    if (!Persist(_pending)) return false;
    while (!_pending.empty())
        _spare.push_back(_pending.extract(_pending.begin()));
    return true;
}

} // namespace platform
