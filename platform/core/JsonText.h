#pragma once
// JSON that comes from outside (files, lines of a script, saves) and JSON that goes out.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What reading a JSON text gave: the value, or why there is none.
struct JsonReading {
    nlohmann::json value; // null when there is an error
    // Empty when read. Else what was wrong and where ("a syntax error at line 2, column 7"); it
    // never quotes the text, which may hold secrets.
    std::string error;
    size_t byte = 0; // where the reader stopped, counted from 1 (0 when read, or not known)
    // The field the reader was in when it stopped: keys, and list places as "[3]". Empty at the top.
    std::vector<std::string> path;

    bool Ok() const { return error.empty(); }
    // The path as a field name: "pieces[3].z"; empty at the top.
    std::string Field() const;
};

class JsonText {
public:
    // Our documents nest a few levels; anything far deeper is not one of them, and writing or
    // comparing it would recurse as deep.
    static constexpr int MAX_DEPTH = 64;

    // Never throws: a syntax error, a number past the range of a double and nesting deeper than
    // maxDepth each give a message with the place.
    static JsonReading Read(std::string_view text, int maxDepth = MAX_DEPTH);

    // The text of a value, with bytes that are not UTF-8 replaced by U+FFFD: stored text may hold
    // anything, and writing it must not fail. Never throws.
    static std::string Write(const nlohmann::json& value, int indent = -1);
    // A text as a JSON string literal, quotes and escapes included: for messages that show a value
    // whole (control characters and NULs too) on one line.
    static std::string Quote(std::string_view text);

    // "line L, column C" of a byte position as the reader counts it.
    static std::string Position(std::string_view text, size_t byte);
};

} // namespace platform
