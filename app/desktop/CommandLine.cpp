/*
 * Turns argv into stored values, flags and error messages, which the typed getters then read. The
 * constructor sorts the arguments once; the getters convert text on demand and add their own
 * messages when a value does not fit. A caller therefore asks for its options first and looks at
 * Errors() last.
 */
#include "app/desktop/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace app {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Accepts the text only if strtol consumes it to the end: "12" passes, "12px" stops at the p and
// fails. errno is cleared first because strtol sets it on overflow but never resets it.
bool ParseInteger(const std::string& text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end != nullptr && *end == '\0';
}

} // namespace

CommandLine::CommandLine(int argc, char** argv, std::vector<std::string> knownOptions,
                         std::vector<std::string> knownFlags) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            _errors.push_back("unexpected argument '" + arg + "' (options start with --)");
            continue;
        }
        const std::string name = arg.substr(2);
        if (Contains(knownFlags, name)) {
            _flags.push_back(name);
        } else if (Contains(knownOptions, name)) {
            if (i + 1 >= argc) {
                _errors.push_back("--" + name + " needs a value");
                continue;
            }
            // The next argument is taken as the value whatever it looks like, so "-5" can be one,
            // and ++i keeps it from being parsed again.
            _values.emplace_back(name, argv[++i]);
        } else {
            _errors.push_back("unknown option --" + name);
        }
    }
}

const std::string* CommandLine::Value(const std::string& name) const {
    // Searching from the back lets the last of several repeated options win.
    for (auto it = _values.rbegin(); it != _values.rend(); ++it) {
        if (it->first == name) return &it->second;
    }
    return nullptr;
}

bool CommandLine::Has(const std::string& name) const {
    return Contains(_flags, name) || Value(name) != nullptr;
}

std::string CommandLine::Text(const std::string& name, const std::string& fallback) {
    const std::string* v = Value(name);
    if (v != nullptr && v->empty()) _errors.push_back("--" + name + " needs a non-empty value");
    return v != nullptr && !v->empty() ? *v : fallback;
}

// The fallback is not checked against lo..hi, so a caller can use one outside the range to mean
// "not given".
int CommandLine::Integer(const std::string& name, int fallback, int lo, int hi) {
    const std::string* v = Value(name);
    if (v == nullptr) return fallback;
    long n = 0;
    if (!ParseInteger(*v, n) || n < lo || n > hi) {
        _errors.push_back("--" + name + " expects a whole number from " + std::to_string(lo) + " to " +
                          std::to_string(hi) + ", got '" + *v + "'");
        return fallback;
    }
    return static_cast<int>(n);
}

bool CommandLine::Size(const std::string& name, int& width, int& height, int lo, int hi) {
    const std::string* v = Value(name);
    if (v == nullptr) return true;
    const size_t x = v->find('x');
    long w = 0, h = 0;
    // Both sides are parsed before either output is written, so a bad value leaves width and
    // height as they were.
    if (x == std::string::npos || !ParseInteger(v->substr(0, x), w) || !ParseInteger(v->substr(x + 1), h) ||
        w < lo || w > hi || h < lo || h > hi) {
        _errors.push_back("--" + name + " expects WIDTHxHEIGHT with sides from " + std::to_string(lo) +
                          " to " + std::to_string(hi) + ", got '" + *v + "'");
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::optional<std::vector<float>> CommandLine::Color(const std::string& name) {
    const std::string* v = Value(name);
    if (v == nullptr) return std::nullopt;
    std::vector<float> parts;
    std::stringstream in(*v);
    std::string item;
    bool ok = true;
    while (std::getline(in, item, ',')) {
        char* end = nullptr;
        const float f = std::strtof(item.c_str(), &end);
        // The empty test is needed because strtof stops at once on "", where *end is already the
        // terminator.
        if (item.empty() || end == nullptr || *end != '\0' || !std::isfinite(f) || f < 0.0f || f > 1.0f)
            ok = false;
        parts.push_back(f);
    }
    if (!ok || parts.size() != 3) {
        _errors.push_back("--" + name + " expects r,g,b with each part from 0 to 1, got '" + *v + "'");
        return std::nullopt;
    }
    return parts;
}

} // namespace app
