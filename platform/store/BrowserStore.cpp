#include "platform/store/BrowserStore.h"

#include "platform/core/JsonText.h"

#include <cstdint>
#include <ctime>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>

#ifdef __EMSCRIPTEN__
#include <cstdlib>
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

// Both helpers answer with a string made by malloc that the caller frees: its first character
// tells what follows ('-' no value, '=' the value, '!' why the storage refused).
// clang-format off
EM_JS(char*, BakelineStorageRead, (const char* key), {
    var answer;
    try {
        var value = window.localStorage.getItem(UTF8ToString(key));
        answer = value === null ? "-" : "=" + value;
    } catch (e) {
        answer = "!" + (e && e.name ? e.name + ": " + e.message : String(e));
    }
    var size = lengthBytesUTF8(answer) + 1;
    var out = _malloc(size);
    stringToUTF8(answer, out, size);
    return out;
});

EM_JS(char*, BakelineStorageWrite, (const char* key, const char* value), {
    var answer = "=";
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    } catch (e) {
        answer = "!" + (e && e.name ? e.name + ": " + e.message : String(e));
    }
    var size = lengthBytesUTF8(answer) + 1;
    var out = _malloc(size);
    stringToUTF8(answer, out, size);
    return out;
});
// clang-format on
#endif

namespace platform {

namespace {

using json = nlohmann::json;

#ifdef __EMSCRIPTEN__

// Takes over a helper's answer; false when it reports a refusal.
bool TakeAnswer(char* raw, std::optional<std::string>& value, std::string& error) {
    const std::string answer(raw != nullptr ? raw : "!no answer from the page");
    std::free(raw);
    value.reset();
    if (answer.empty() || answer[0] == '!') {
        error = answer.empty() ? "no answer from the page" : answer.substr(1);
        return false;
    }
    if (answer[0] == '=') value = answer.substr(1);
    return true;
}
#endif

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

struct Decoded {
    Store::Values values;
    std::string unreadable;           // set: nothing of the document can be used, and why
    std::vector<std::string> dropped; // entries that could not be read, each with the reason
};

Decoded Decode(const std::string& text) {
    Decoded out;
    // Read with a limit on nesting: a document nested far deeper than a save would otherwise
    // overflow the stack when its entries are copied or written.
    JsonReading reading = JsonText::Read(text);
    if (!reading.Ok()) {
        const bool tooDeep = reading.error.find("nested deeper") != std::string::npos;
        out.unreadable = tooDeep ? "its lists and objects are nested deeper than a save's" : "it is not JSON";
        return out;
    }
    const json document = std::move(reading.value);
    if (!document.is_object() || document.value("format", json()) != BrowserStore::FORMAT) {
        out.unreadable =
            fmt::format("it is not a save of this game (expected \"format\": \"{}\")", BrowserStore::FORMAT);
        return out;
    }
    const json version = document.value("version", json());
    if (!version.is_number_integer() || version.get<int64_t>() != BrowserStore::VERSION) {
        out.unreadable = fmt::format("its version is {}, this game reads version {}", version.dump(),
                                     BrowserStore::VERSION);
        return out;
    }
    const json entries = document.value("entries", json());
    if (!entries.is_object()) {
        out.unreadable = "it has no \"entries\" object";
        return out;
    }
    for (const auto& [key, value] : entries.items()) {
        if (value.is_string()) {
            out.values.emplace(key, value.get<std::string>());
            continue;
        }
        if (value.is_number_integer()) {
            const bool fits = value.is_number_unsigned()
                                  ? value.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                                  : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                        value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
            if (fits) {
                out.values.emplace(key, static_cast<int32_t>(value.get<int64_t>()));
                continue;
            }
        }
        out.dropped.push_back(
            fmt::format("'{}' holds {} (expected a string or a 32-bit integer)", key, value.dump()));
    }
    return out;
}

} // namespace

BrowserStore::BrowserStore(PageStorage storage, std::string key, Values values)
    : _storage(std::move(storage)), _key(std::move(key)) {
    Load(std::move(values));
}

BrowserStoreOpening BrowserStore::Open(PageStorage storage, std::string key) {
    BrowserStoreOpening out;
    if (key.rfind(KEY_PREFIX, 0) != 0) {
        out.error = fmt::format("the save key '{}' does not start with '{}'", key, KEY_PREFIX);
        return out;
    }
    std::optional<std::string> text;
    std::string error;
    if (!storage.read || !storage.read(key, text, error)) {
        out.error = fmt::format("the page's storage cannot be read ({})", error);
        return out;
    }
    Decoded decoded;
    if (text) decoded = Decode(*text);
    const bool damaged = text && (!decoded.unreadable.empty() || !decoded.dropped.empty());
    if (damaged) {
        // Whatever is wrong with it, the save is kept as it was before anything overwrites it.
        const std::string aside = key + ".damaged-" + UtcStamp();
        if (!storage.write || !storage.write(aside, *text, error)) {
            out.error = fmt::format("the save '{}' cannot be read and cannot be copied aside to '{}' ({})",
                                    key, aside, error);
            return out;
        }
        if (!decoded.unreadable.empty()) {
            out.warnings.push_back(fmt::format("the save '{}' cannot be read ({}); copied it to '{}' and "
                                               "starting afresh",
                                               key, decoded.unreadable, aside));
            decoded.values.clear();
        }
        for (const std::string& dropped : decoded.dropped)
            out.warnings.push_back(fmt::format("the save '{}': dropped {}; the whole save was copied to '{}'",
                                               key, dropped, aside));
    }
    out.store.reset(new BrowserStore(std::move(storage), std::move(key), std::move(decoded.values)));
    // With the original copied aside, what was read replaces it at once, so that the next visit
    // does not find the same fault (and make another copy) before the game has written anything.
    if (damaged && !out.store->Persist({})) out.warnings.push_back(out.store->_lastError);
    return out;
}

std::string BrowserStore::Encode(const Values& values) {
    json entries = json::object();
    for (const auto& [key, value] : values) {
        if (const auto* number = std::get_if<int32_t>(&value)) {
            entries[key] = *number;
        } else {
            entries[key] = std::get<std::string>(value);
        }
    }
    // A string that is not valid UTF-8 is written with replacement characters rather than refused.
    return json{{"format", FORMAT}, {"version", VERSION}, {"entries", std::move(entries)}}.dump(
        -1, ' ', false, json::error_handler_t::replace);
}

bool BrowserStore::Persist(const Changes& /*changes*/) {
    // The document is written whole, so what changed is already in Entries().
    std::string error;
    if (!_storage.write || !_storage.write(_key, Encode(Entries()), error)) {
        _lastError = fmt::format("the page's storage refused the save '{}' ({})", _key, error);
        return false;
    }
    _lastError.clear();
    return true;
}

PageStorage BrowserStore::LocalStorage() {
    PageStorage storage;
#ifdef __EMSCRIPTEN__
    storage.read = [](const std::string& key, std::optional<std::string>& value, std::string& error) {
        return TakeAnswer(BakelineStorageRead(key.c_str()), value, error);
    };
    storage.write = [](const std::string& key, const std::string& value, std::string& error) {
        std::optional<std::string> unused;
        return TakeAnswer(BakelineStorageWrite(key.c_str(), value.c_str()), unused, error);
    };
#else
    storage.read = [](const std::string&, std::optional<std::string>&, std::string& error) {
        error = "there is no page storage outside the browser";
        return false;
    };
    storage.write = [](const std::string&, const std::string&, std::string& error) {
        error = "there is no page storage outside the browser";
        return false;
    };
#endif
    return storage;
}

} // namespace platform
