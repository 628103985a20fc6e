/*
 * Pins down the JSON wrapper against nlohmann's own parser and against literal texts. Reading must
 * either give the same value as the library or a null value with a message and the path of the
 * field; writing must give valid UTF-8 whatever bytes went in.
 */
#include "platform/core/JsonText.h"

#include <gtest/gtest.h>

using platform::JsonReading;
using platform::JsonText;

namespace {

TEST(JsonText, ReadsWhatTheLibraryReads) {
    const JsonReading reading = JsonText::Read(R"({"a": [1, -2, 3.5, "x", null, true], "b": {}})");
    ASSERT_TRUE(reading.Ok()) << reading.error;
    EXPECT_EQ(reading.value, nlohmann::json::parse(R"({"a": [1, -2, 3.5, "x", null, true], "b": {}})"));
}

TEST(JsonText, EveryFaultIsAMessageWithThePlaceAndTheField) {
    const struct {
        std::string text;
        const char* error;
        const char* field;
    } cases[] = {
        {"", "a syntax error at line 1, column 1", ""},
        {"{\"a\": 1,\n \"b\": [1, 2 3]}", "a syntax error at line 2, column 13", "b[2]"},
        {R"({"endLine": 1e400})", "a number past the range of a double at line 1, column 13", "endLine"},
        {R"({"p": [{"z": 1}, {"z": -1e999}]})", "a number past the range of a double", "p[1].z"},
        {R"([0, 1e309])", "a number past the range of a double", "[1]"},
        {R"({"s": "bad \x escape"})", "a syntax error", "s"},
        {R"({"a": 1} trailing)", "a syntax error", ""},
        {std::string(65, '[') + std::string(65, ']'), "lists and objects nested deeper than 64", ""},
    };
    for (const auto& c : cases) {
        const JsonReading reading = JsonText::Read(c.text);
        EXPECT_FALSE(reading.Ok()) << c.text;
        // Only the start has to match, so a case may leave out the place; the field below is
        // compared whole.
        EXPECT_EQ(reading.error.rfind(c.error, 0), 0u) << c.text << " gave: " << reading.error;
        EXPECT_EQ(reading.Field(), c.field) << c.text;
        EXPECT_TRUE(reading.value.is_null());
    }
    // The other side of the limit: 64 levels pass where 65 failed above.
    EXPECT_TRUE(JsonText::Read(std::string(64, '[') + std::string(64, ']')).Ok());
}

TEST(JsonText, WritesTextThatIsNotUtf8WithReplacements) {
    // The lone bytes ff and e9 are not UTF-8 and each becomes U+FFFD (ef bf bd), while the valid
    // pair c3 a9 passes unchanged.
    const nlohmann::json value = {{"key\xff", "caf\xe9"}, {"ok", "\xc3\xa9"}};
    EXPECT_EQ(JsonText::Write(value), "{\"key\xef\xbf\xbd\":\"caf\xef\xbf\xbd\",\"ok\":\"\xc3\xa9\"}");
    // The explicit length of 6 keeps the text from ending at its zero byte.
    EXPECT_EQ(JsonText::Quote(std::string("st\0ep\n", 6)), R"("st\u0000ep\n")");
}

} // namespace
