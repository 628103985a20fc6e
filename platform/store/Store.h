#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// The persistent store of integers and strings by key. Reads come from memory; every write is kept
// in memory at once and made durable by Flush, which the world calls at the end of each frame
// (one transaction per flush in the durable back ends).
class Store {
public:
    using Value = std::variant<int32_t, std::string>;

    virtual ~Store() = default;

    bool HasKey(const std::string& key) const;
    // A missing key, or one that holds a string, gives the default.
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    // A missing key, or one that holds an integer, gives the default.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int32_t value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    const std::map<std::string, Value>& Entries() const { return _values; }
    bool HasPendingWrites() const { return !_pending.empty(); }

    // Makes the writes since the last flush durable. Returns false (and keeps them pending) when
    // the back end could not write; LastError says why.
    bool Flush();
    virtual std::string_view LastError() const { return {}; }

protected:
    // The writes of one flush: a key with a value is set, a key without one is deleted.
    using Changes = std::map<std::string, std::optional<Value>>;
    virtual bool Persist(const Changes& changes) = 0;
    // For back ends that load what they hold when they open.
    void Load(std::map<std::string, Value> values) { _values = std::move(values); }

private:
    std::map<std::string, Value> _values;
    Changes _pending;
};

// Keeps everything in memory only (tests, and a fallback when no save directory can be used).
class MemoryStore final : public Store {
protected:
    bool Persist(const Changes&) override { return true; }
};

} // namespace platform
