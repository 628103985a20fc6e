#include "platform/core/JsonText.h"

#include <algorithm>
#include <fmt/format.h>
#include <optional>

namespace platform {

namespace {

using nlohmann::json;

// Builds the value as the library's own reader does, but counts the nesting, follows the field it
// is in, and keeps what went wrong instead of throwing.
class LimitedReader final : public nlohmann::json_sax<json> {
public:
    LimitedReader(json& result, int maxDepth) : _dom(result, false), _maxDepth(maxDepth) {}

    bool null() override { return Value() && _dom.null(); }
    bool boolean(bool value) override { return Value() && _dom.boolean(value); }
    bool number_integer(number_integer_t value) override { return Value() && _dom.number_integer(value); }
    bool number_unsigned(number_unsigned_t value) override { return Value() && _dom.number_unsigned(value); }
    bool number_float(number_float_t value, const string_t& text) override {
        return Value() && _dom.number_float(value, text);
    }
    bool string(string_t& value) override { return Value() && _dom.string(value); }
    bool binary(binary_t& value) override { return Value() && _dom.binary(value); }
    bool start_object(std::size_t size) override { return Enter(false) && _dom.start_object(size); }
    bool key(string_t& value) override {
        _frames.back().key = value;
        return _dom.key(value);
    }
    bool end_object() override {
        _frames.pop_back();
        return _dom.end_object();
    }
    bool start_array(std::size_t size) override { return Enter(true) && _dom.start_array(size); }
    bool end_array() override {
        _frames.pop_back();
        return _dom.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override {
        // 406: a number the reader cannot hold, shown where it begins (the reader stops at its end);
        // the rest are syntax errors (and bad escapes), shown at the character it stopped at.
        const bool number = error.id == 406;
        _byte = number && token.size() < position ? position - token.size() + 1 : position;
        _what = number ? "a number past the range of a double" : "a syntax error";
        // The value that failed was not counted in its list yet.
        if (!_frames.empty() && _frames.back().list) ++_frames.back().items;
        return false;
    }

    const std::string& What() const { return _what; }
    size_t Byte() const { return _byte; }
    std::vector<std::string> Path() const {
        std::vector<std::string> path;
        if (_tooDeep) return path; // its fault is the whole value, not one field
        for (const Frame& frame : _frames) {
            if (frame.list && frame.items > 0) path.push_back(fmt::format("[{}]", frame.items - 1));
            if (!frame.list && frame.key) path.push_back(*frame.key);
        }
        return path;
    }

private:
    struct Frame {
        bool list = false;
        size_t items = 0;               // lists: values begun so far
        std::optional<std::string> key; // objects: the last key read
    };

    bool Value() {
        if (!_frames.empty() && _frames.back().list) ++_frames.back().items;
        return true;
    }
    bool Enter(bool list) {
        Value();
        if (static_cast<int>(_frames.size()) >= _maxDepth) {
            _what = fmt::format("lists and objects nested deeper than {}", _maxDepth);
            _tooDeep = true;
            return false;
        }
        _frames.push_back({list, 0, std::nullopt});
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<json> _dom;
    int _maxDepth;
    std::vector<Frame> _frames;
    std::string _what;
    size_t _byte = 0;
    bool _tooDeep = false;
};

} // namespace

std::string JsonReading::Field() const {
    std::string field;
    for (const std::string& part : path)
        field += (field.empty() || part.front() == '[' ? "" : ".") + part;
    return field;
}

JsonReading JsonText::Read(std::string_view text, int maxDepth) {
    JsonReading reading;
    LimitedReader reader(reading.value, maxDepth);
    if (json::sax_parse(text.begin(), text.end(), &reader)) return reading;
    reading.value = nullptr;
    reading.byte = reader.Byte();
    reading.path = reader.Path();
    // The nesting fault stops the reader where it knows no position.
    reading.error = reader.Byte() > 0 ? fmt::format("{} at {}", reader.What(), Position(text, reader.Byte()))
                                      : reader.What();
    return reading;
}

std::string JsonText::Write(const nlohmann::json& value, int indent) {
    return value.dump(indent, ' ', false, json::error_handler_t::replace);
}

std::string JsonText::Quote(std::string_view text) {
    return Write(json(std::string(text)));
}

std::string JsonText::Position(std::string_view text, size_t byte) {
    byte = std::min(byte, text.size());
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

} // namespace platform
