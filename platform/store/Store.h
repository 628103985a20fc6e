#pragma once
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

    bool HasKey(std::string_view key) const;
    // A missing key, or one that holds a string, gives the default.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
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
        ++_revision;
    }

private:
    // A value to write, read in place: a text is copied into the buffer of the entry it goes to.
    using ValueView = std::variant<int32_t, std::string_view>;
    static void Assign(Value& to, const ValueView& value);
    void Put(std::string_view key, const ValueView& value);
    void Pend(std::string_view key, const std::optional<ValueView>& value);

    Values _values;
    uint64_t _revision = 0;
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
