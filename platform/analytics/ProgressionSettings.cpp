/*
 * Finds the progression keys for one platform and reports problems as warnings instead of
 * exceptions. Read takes a complete pair from the environment first and otherwise turns to a JSON
 * settings file, whose text goes to Parse. Parse walks from the root through "platforms" to the
 * platform's entry and stops at the first level that does not fit. The warnings name sources,
 * fields and variables but leave out key values, because they end up in a log.
 */
#include "platform/analytics/ProgressionSettings.h"

#include "platform/core/FileBytes.h"
#include "platform/core/JsonText.h"

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

// Pasted keys often carry a newline or spaces; they are never part of a key.
std::string Trimmed(std::string_view text) {
    const char* space = " \t\r\n";
    const size_t first = text.find_first_not_of(space);
    // Blank text has no first character to keep and gives an empty string; " ab12\n" gives "ab12".
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(space);
    return std::string(text.substr(first, last - first + 1));
}

std::string Variable(const ProgressionSettings::Environment& environment, const char* name) {
    // An empty function, an unset variable and a blank one all give an empty string, so callers
    // need a single test for "not set".
    if (!environment) return {};
    return Trimmed(environment(name).value_or(""));
}

// The field the reader stopped in, as far as it is made of the names a settings file uses: any
// other key may be a pasted secret, and the messages never show one.
std::string KnownField(const std::vector<std::string>& path) {
    static const std::string_view names[] = {"platforms", "linux",   "web",      "windows",
                                             "macos",     "gameKey", "secretKey"};
    std::string field;
    for (const std::string& part : path) {
        // Stops at the first unknown name instead of skipping it: platforms, linux, abc gives
        // "platforms.linux", and an unknown first name gives an empty field.
        if (std::find(std::begin(names), std::end(names), part) == std::end(names)) break;
        field += (field.empty() ? "" : ".") + part;
    }
    return field;
}

// A key field of a platform entry: a non-empty text, or a warning.
std::optional<std::string> KeyField(const nlohmann::json& entry, const char* field, std::string_view where,
                                    std::vector<std::string>& warnings) {
    auto it = entry.find(field);
    // The type is tested before get, which would throw for a value that is not a string. The
    // warning names the place and the field, not the value found.
    if (it == entry.end() || !it->is_string() || Trimmed(it->get<std::string>()).empty()) {
        warnings.push_back(fmt::format("{}.{}: expected a non-empty text", where, field));
        return std::nullopt;
    }
    return Trimmed(it->get<std::string>());
}

} // namespace

ProgressionSettings::Environment ProgressionSettings::ProcessEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        // Copied into a string, since a later change to the environment may overwrite what getenv
        // points to.
        return std::string(value);
    };
}

// The names returned here are the ones looked up under "platforms" in the settings file, so
// changing one also changes which entry is found.
std::string_view ProgressionSettings::CurrentPlatform() {
#if defined(__EMSCRIPTEN__)
    return "web";
#elif defined(_WIN32)
    return "windows";
#elif defined(__APPLE__)
    return "macos";
#elif defined(__linux__)
    return "linux";
#else
    return "unknown";
#endif
}

ProgressionKeysReading ProgressionSettings::Parse(std::string_view jsonText, std::string_view platform,
                                                  std::string_view sourceName) {
    ProgressionKeysReading reading;
    reading.source = std::string(sourceName);
    const JsonReading json = JsonText::Read(jsonText);
    if (!json.Ok()) {
        // The reader's message gives the place and never quotes the text (it may hold a key).
        const std::string field = KnownField(json.path);
        reading.warnings.push_back(fmt::format("{}: not valid JSON ({}{})", sourceName, json.error,
                                               field.empty() ? "" : ", in " + field));
        return reading;
    }
    const nlohmann::json& root = json.value;
    if (!root.is_object()) {
        reading.warnings.push_back(fmt::format("{}: expected an object with \"platforms\"", sourceName));
        return reading;
    }
    auto platforms = root.find("platforms");
    if (platforms == root.end() || !platforms->is_object()) {
        reading.warnings.push_back(
            fmt::format("{}: \"platforms\": expected an object from platform names to keys", sourceName));
        return reading;
    }
    auto entry = platforms->find(std::string(platform));
    // A file without an entry for this platform is valid: no keys and no warning from here.
    // "source" is already set, so the caller can still tell which file was read.
    if (entry == platforms->end()) return reading;
    const std::string where = fmt::format("{}: platforms.{}", sourceName, platform);
    if (!entry->is_object()) {
        reading.warnings.push_back(where + ": expected an object with \"gameKey\" and \"secretKey\"");
        return reading;
    }
    // Both fields are read before either is judged, so an entry that lacks both gives two warnings
    // at once.
    std::optional<std::string> gameKey = KeyField(*entry, "gameKey", where, reading.warnings);
    std::optional<std::string> secretKey = KeyField(*entry, "secretKey", where, reading.warnings);
    // Keys come as a pair or not at all; one good field alone leaves the result empty.
    if (gameKey && secretKey) reading.keys = ProgressionKeys{std::move(*gameKey), std::move(*secretKey)};
    return reading;
}

ProgressionKeysReading ProgressionSettings::Read(std::string_view platform,
                                                 const std::filesystem::path& saveDirectory,
                                                 const Environment& environment) {
    std::vector<std::string> warnings;
    const std::string gameKey = Variable(environment, GAME_KEY_VARIABLE);
    const std::string secretKey = Variable(environment, SECRET_KEY_VARIABLE);
    // A complete pair in the environment wins, and the settings file is then not even looked for.
    if (!gameKey.empty() && !secretKey.empty()) {
        return {ProgressionKeys{gameKey, secretKey}, "environment", {}};
    }
    // Half a pair is not combined with the file's keys. It leaves a warning and the search goes
    // on; with just the game key set, the message says that the secret key's variable is not.
    if (!gameKey.empty() || !secretKey.empty()) {
        warnings.push_back(fmt::format("{} is set but {} is not: both keys are needed",
                                       gameKey.empty() ? SECRET_KEY_VARIABLE : GAME_KEY_VARIABLE,
                                       gameKey.empty() ? GAME_KEY_VARIABLE : SECRET_KEY_VARIABLE));
    }

    const std::string named = Variable(environment, FILE_VARIABLE);
    std::filesystem::path file = named;
    // A named file replaces the default one even when it does not exist; there is no second try in
    // the save directory.
    if (named.empty() && !saveDirectory.empty()) file = saveDirectory / FILE_NAME;

    ProgressionKeysReading reading;
    std::error_code ec;
    // The path is empty when no file is named and there is no save directory. With the error code
    // passed in, a failed lookup counts as not existing instead of throwing.
    const bool exists = !file.empty() && std::filesystem::exists(file, ec);
    if (!exists) {
        // Only a file someone named is missed; the default one is optional.
        if (!named.empty())
            warnings.push_back(
                fmt::format("{}: settings file not found (named by {})", named, FILE_VARIABLE));
    } else if (!std::filesystem::is_regular_file(file, ec)) {
        // A directory, for example, exists but has no text to read.
        warnings.push_back(fmt::format("{}: not a settings file (expected a regular file)", file.string()));
    } else if (const std::uintmax_t size = std::filesystem::file_size(file, ec);
               ec || size > MAX_FILE_BYTES) {
        // The size is tested before anything is read, so an oversized file is never loaded into
        // memory.
        warnings.push_back(fmt::format("{}: cannot be read as a settings file (expected at most {} bytes)",
                                       file.string(), MAX_FILE_BYTES));
    } else {
        std::vector<uint8_t> bytes;
        if (ReadFileBytes(file.string(), bytes) != FileRead::Read) {
            warnings.push_back(fmt::format("{}: cannot be read", file.string()));
        } else {
            // Replaces the whole reading, source and warnings included, which is why the warnings
            // gathered so far are kept in their own list.
            reading = Parse(std::string(bytes.begin(), bytes.end()), platform, file.string());
        }
    }
    // Puts the environment's warnings ahead of those from parsing, in the order the sources were
    // tried.
    warnings.insert(warnings.end(), reading.warnings.begin(), reading.warnings.end());
    reading.warnings = std::move(warnings);
    return reading;
}

} // namespace platform
