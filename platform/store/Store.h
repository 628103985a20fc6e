#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// The persistent store of integers and strings by key. Reads come from memory; every write is kept
// in memory at once and made durable by Flush, which the world calls at the end of each frame
// (one transaction per flush in the durable back ends).
class Store {
public:
    using Value = std::variant<int32_t, std::string>;
    // Looked up by string_view too, so a key written as a constant needs no string of its own.
    using Values = std::map<std::string, Value, std::less<>>;

    Store();
    virtual ~Store() = default;
    // Not copied: the entries it remembers point into its own map.
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool HasKey(std::string_view key) const;
    // A missing key, or one that holds a string, gives the default.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    // The integer the key holds; nullptr when it is missing or holds a string. It stands until the
    // next change (Revision).
    const int32_t* FindInt(std::string_view key) const;
    // A missing key, or one that holds an integer, gives the default.
    std::string GetString(std::string_view key, const std::string& defaultValue = "") const;
    void SetInt(std::string_view key, int32_t value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    const Values& Entries() const { return _values; }
    // Counts the changes to what the store holds: a reader that keeps a value it read may keep it
    // while this stays the same.
    uint64_t Revision() const { return _revision; }
    bool HasPendingWrites() const { return !_pending.empty(); }

    // Makes the writes since the last flush durable. Returns false (and keeps them pending) when
    // the back end could not write; LastError says why.
    bool Flush();
    virtual std::string_view LastError() const { return {}; }

protected:
    // The writes of one flush: a key with a value is set, a key without one is deleted.
    using Changes = std::map<std::string, std::optional<Value>, std::less<>>;
    virtual bool Persist(const Changes& changes) = 0;
    // For back ends that load what they hold when they open.
    void Load(Values values) {
        _values = std::move(values);
        ForgetRecent();
        ++_revision;
    }

private:
    // A value to write, read in place: a text is copied into the buffer of the entry it goes to.
    using ValueView = std::variant<int32_t, std::string_view>;
    static void Assign(Value& to, const ValueView& value);
    // The key's entry, nullptr when it is missing.
    Values::value_type* Find(std::string_view key) const;
    // Writes into the key's entry, or into a new one when there is none.
    void Put(Values::value_type* entry, std::string_view key, const ValueView& value);
    // An entry looked up lately, by where the caller's key text lives. Keys are mostly constants or
    // members asked for again and again (the wallet, the sound and vibration switches, the money of
    // the level): finding one here costs a comparison of the key instead of a walk down the tree.
    struct Recent {
        const char* text = nullptr;
        Values::value_type* entry = nullptr;
    };
    static constexpr size_t RECENT_ROOM = 16;
    static size_t RecentSlot(std::string_view key);
    void Remember(std::string_view key, Values::value_type* entry) const;
    // Entries leave the map: no remembered one may be used again.
    void ForgetRecent() { _recent.fill({}); }
    void Pend(std::string_view key, const std::optional<ValueView>& value);

    Values _values;
    uint64_t _revision = 0;
    mutable std::array<Recent, RECENT_ROOM> _recent{};
    Changes _pending;
    // Entries of flushed changes, kept for the next writes: a game that writes the same few keys
    // every few frames allocates nothing for them once they have been written.
    std::vector<Changes::node_type> _spare;
    // Entries of deleted keys, and a few made up front, for keys written for the first time or
    // again after a delete: a key that comes and goes (money owed, say) then allocates nothing.
    std::vector<Values::node_type> _spareValues;
};

// Keeps everything in memory only (tests, and a fallback when no save directory can be used).
class MemoryStore final : public Store {
protected:
    bool Persist(const Changes&) override { return true; }
};

} // namespace platform
