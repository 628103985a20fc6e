#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

// Options of the form --name value (or a bare --flag). Every fault is kept as a message that names
// the option and what was expected; nothing throws.
class CommandLine {
public:
    CommandLine(int argc, char** argv, std::vector<std::string> knownOptions,
                std::vector<std::string> knownFlags);

    bool Has(const std::string& name) const;
    std::string Text(const std::string& name, const std::string& fallback);
    int Integer(const std::string& name, int fallback, int lo, int hi);
    // "WIDTHxHEIGHT", each side within lo..hi.
    bool Size(const std::string& name, int& width, int& height, int lo, int hi);
    // "r,g,b" with each part in 0..1.
    std::optional<std::vector<float>> Color(const std::string& name);

    const std::vector<std::string>& Errors() const { return _errors; }

private:
    const std::string* Value(const std::string& name) const;

    std::vector<std::pair<std::string, std::string>> _values;
    std::vector<std::string> _flags;
    std::vector<std::string> _errors;
};

} // namespace app
