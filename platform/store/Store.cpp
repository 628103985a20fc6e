#include "platform/store/Store.h"

#include <cstdint>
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

size_t Store::RecentSlot(std::string_view key) {
    // The high bits of a multiplicative hash of the address: keys close together in memory part.
    const auto at = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key.data()));
    return static_cast<size_t>((at * 0x9E3779B97F4A7C15ull) >> 60) % RECENT_ROOM;
}

void Store::Remember(std::string_view key, Values::value_type* entry) const {
    _recent[RecentSlot(key)] = {key.data(), entry};
}

Store::Values::value_type* Store::Find(std::string_view key) const {
    // The text at the same place may have changed since (a buffer used again): the key is compared.
    const Recent& recent = _recent[RecentSlot(key)];
    if (recent.text == key.data() && recent.entry != nullptr && recent.entry->first == key)
        return recent.entry;
    auto it = _values.find(key);
    if (it == _values.end()) return nullptr;
    // A node's value is that of the map, which this const lookup leaves as it is.
    auto* entry = const_cast<Values::value_type*>(&*it);
    Remember(key, entry);
    return entry;
}

bool Store::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

int32_t Store::GetInt(std::string_view key, int32_t defaultValue) const {
    const int32_t* v = FindInt(key);
    return v != nullptr ? *v : defaultValue;
}

const int32_t* Store::FindInt(std::string_view key) const {
    const Values::value_type* entry = Find(key);
    return entry != nullptr ? std::get_if<int32_t>(&entry->second) : nullptr;
}

std::string Store::GetString(std::string_view key, const std::string& defaultValue) const {
    const Values::value_type* entry = Find(key);
    if (entry == nullptr) return defaultValue;
    if (const auto* v = std::get_if<std::string>(&entry->second)) return *v;
    return defaultValue;
}

void Store::SetInt(std::string_view key, int32_t value) {
    // Writing the value a key already holds changes nothing durable; skipping it keeps frames that
    // rewrite a key every frame free of work and allocation.
    Values::value_type* entry = Find(key);
    if (entry != nullptr) {
        if (const auto* v = std::get_if<int32_t>(&entry->second); v != nullptr && *v == value) return;
    }
    Put(entry, key, ValueView(value));
}

void Store::SetString(std::string_view key, std::string_view value) {
    Values::value_type* entry = Find(key);
    if (entry != nullptr) {
        if (const auto* v = std::get_if<std::string>(&entry->second); v != nullptr && *v == value) return;
    }
    Put(entry, key, ValueView(value));
}

void Store::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    ForgetRecent();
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

void Store::Put(Values::value_type* entry, std::string_view key, const ValueView& value) {
    if (entry != nullptr) {
        Assign(entry->second, value);
    } else if (!_spareValues.empty()) {
        Values::node_type made = TakeSpare(_spareValues, key);
        Assign(made.mapped(), value);
        Remember(key, &*_values.insert(std::move(made)).position);
    } else {
        Value made;
        Assign(made, value);
        Remember(key, &*_values.emplace(std::string(key), std::move(made)).first);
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
    auto at = _pending.lower_bound(key);
    if (at != _pending.end() && at->first == key) {
        write(at->second);
        return;
    }
    if (_spare.empty()) {
        write(_pending.emplace_hint(at, std::string(key), std::nullopt)->second);
        return;
    }
    Changes::node_type entry = TakeSpare(_spare, key);
    write(entry.mapped());
    _pending.insert(at, std::move(entry));
}

void Store::DeleteAll() {
    for (const auto& [key, value] : _values)
        _pending[key] = std::nullopt;
    _values.clear();
    ForgetRecent();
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
