#pragma once
#include "platform/store/Store.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class BrowserStore;

// The page's key-value storage as the store uses it. Neither call throws: a failure (storage
// switched off, quota full) returns false and says why in `error`.
struct PageStorage {
    // Sets `value` to what the key holds, or to nullopt when the key is not there.
    std::function<bool(const std::string& key, std::optional<std::string>& value, std::string& error)> read;
    std::function<bool(const std::string& key, const std::string& value, std::string& error)> write;
};

// What opening the browser save gave; like the desktop store, it is opened before any world (and
// its log) exists, so every message comes back here for the caller to log.
struct BrowserStoreOpening {
    std::unique_ptr<BrowserStore> store; // empty when the page's storage cannot be used
    std::vector<std::string> warnings;   // the store is usable; something was set right on the way
    std::string error;                   // why there is no store
};

// The durable web store: the whole save as one JSON document under one key of the page's
// localStorage, {"format":"bakeline-save","version":1,"entries":{"key":12,"other":"text"}}.
// One key written whole makes each flush atomic: a closed tab or a crash keeps either the previous
// frame's save or this one, never half of each. Only keys starting with KEY_PREFIX are touched, so
// whatever else the page keeps in its storage is left alone.
//
// A save that cannot be read (not JSON, another format, a newer version) is copied aside to
// "<key>.damaged-<UTC time>" with a warning and the game starts fresh; entries of an unknown kind
// (a float, a list, an integer out of range) are dropped one by one with a warning, after the
// original has been copied aside the same way. When the copy cannot be made, the save is not
// used at all rather than overwritten.
class BrowserStore final : public Store {
public:
    static constexpr std::string_view KEY_PREFIX = "bakeline.";
    static constexpr std::string_view SAVE_KEY = "bakeline.save";
    static constexpr std::string_view FORMAT = "bakeline-save";
    static constexpr int VERSION = 1;

    // Opens the save under `key` (which must start with KEY_PREFIX) in `storage`.
    static BrowserStoreOpening Open(PageStorage storage, std::string key = std::string(SAVE_KEY));
    // The page's localStorage in the web build; elsewhere both calls fail with a message.
    static PageStorage LocalStorage();

    // The save document for a set of values (what a flush writes).
    static std::string Encode(const Values& values);

    const std::string& Key() const { return _key; }
    // Why the last flush failed (its writes stay pending and are retried); empty after a success.
    std::string_view LastError() const override { return _lastError; }

protected:
    bool Persist(const Changes& changes) override;

private:
    BrowserStore(PageStorage storage, std::string key, Values values);

    PageStorage _storage;
    std::string _key;
    std::string _lastError;
};

} // namespace platform
