/*
 * Checks where the keys for a platform come from, the environment first and then a JSON settings
 * file, and what is reported when neither can give them. Settings files are real ones written into
 * temporary directories, while the environment is a map behind a callback, so a test sets no
 * variables in its own process. Read chooses the source and is used wherever that choice matters;
 * the table of malformed texts goes straight to Parse. Readings are judged by their keys, their
 * source and the exact wording of their warnings, so a reworded message has to be changed here
 * too.
 */
#include "platform/analytics/ProgressionSettings.h"

#include "tests/platform/store/TempDir.h"

#include <gtest/gtest.h>
#include <map>

using namespace platform;

namespace {

// ExpectNoKeyIn searches for the opening runs of these two values, 0123456789 and fedcba. Change
// them together, or the leak check passes without looking for a key that is really in use.
constexpr const char* GAME_KEY = "0123456789abcdef0123456789abcdef";
constexpr const char* SECRET_KEY = "fedcba9876543210fedcba9876543210fedcba98";

// The map is captured by value, so the returned callback stays valid after the argument is gone. A
// name not in the map gives nullopt, an unset variable, which differs from one set to blank text.
ProgressionSettings::Environment EnvironmentOf(std::map<std::string, std::string> variables) {
    return [variables](const char* name) -> std::optional<std::string> {
        auto it = variables.find(name);
        if (it == variables.end()) return std::nullopt;
        return it->second;
    };
}

// No message may carry a key, whole or in part.
void ExpectNoKeyIn(const ProgressionKeysReading& reading) {
    // Searching for a run from each key, not for the whole key, also catches a message that quotes
    // just the beginning of one. The secret repeats its run three times, so a piece from its
    // middle or end can be caught as well.
    for (const std::string& warning : reading.warnings) {
        EXPECT_EQ(warning.find("0123456789"), std::string::npos) << warning;
        EXPECT_EQ(warning.find("fedcba"), std::string::npos) << warning;
    }
}

// The entry is spliced in as raw JSON, so it must be one complete member with no comma after it.
// The web entry is there in every text built here, which lets tests ask for a second platform that
// has keys.
std::string Settings(const std::string& platformEntry) {
    return R"({"platforms": {"web": {"gameKey": "w", "secretKey": "w"}, )" + platformEntry + "}}";
}

// The file holds usable keys for the same platform, so getting the environment's values shows that
// they win. The space before one key and the newline after the other must be gone, as equality
// with the bare constants requires.
TEST(ProgressionSettings, EnvironmentGivesTheKeysTrimmed) {
    TempDir dir;
    WriteBytes(dir / ProgressionSettings::FILE_NAME,
               Settings(R"("linux": {"gameKey": "file", "secretKey": "file"})"));
    const ProgressionKeysReading reading = ProgressionSettings::Read(
        "linux", dir.Path(),
        EnvironmentOf({{ProgressionSettings::GAME_KEY_VARIABLE, std::string(" ") + GAME_KEY},
                       {ProgressionSettings::SECRET_KEY_VARIABLE, std::string(SECRET_KEY) + "\n"}}));
    ASSERT_TRUE(reading.keys);
    EXPECT_EQ(reading.keys->gameKey, GAME_KEY);
    EXPECT_EQ(reading.keys->secretKey, SECRET_KEY);
    EXPECT_EQ(reading.source, "environment");
    EXPECT_TRUE(reading.warnings.empty());
}

TEST(ProgressionSettings, SettingsFileGivesTheKeysOfTheRunningPlatform) {
    TempDir dir;
    const std::string file = (dir / ProgressionSettings::FILE_NAME).string();
    WriteBytes(file, Settings(std::string(R"("linux": {"gameKey": ")") + GAME_KEY + R"(", "secretKey": ")" +
                              SECRET_KEY + R"("})"));
    struct Case {
        const char* platform;
        bool hasKeys;
    };
    // Web has keys because Settings adds that entry itself. Windows is in neither place, yet the
    // source still names the file: it was read and simply had nothing for that platform.
    for (const Case& c : {Case{"linux", true}, Case{"web", true}, Case{"windows", false}}) {
        SCOPED_TRACE(c.platform);
        const ProgressionKeysReading reading =
            ProgressionSettings::Read(c.platform, dir.Path(), EnvironmentOf({}));
        EXPECT_EQ(reading.keys.has_value(), c.hasKeys);
        EXPECT_TRUE(reading.warnings.empty()); // a platform left out is no error
        EXPECT_EQ(reading.source, file);
    }
    const ProgressionKeysReading linux = ProgressionSettings::Read("linux", dir.Path(), EnvironmentOf({}));
    ASSERT_TRUE(linux.keys);
    EXPECT_EQ(linux.keys->gameKey, GAME_KEY);
    EXPECT_EQ(linux.keys->secretKey, SECRET_KEY);
}

TEST(ProgressionSettings, NamedFileWinsOverTheSaveDirectoryAndIsMissedWhenAbsent) {
    TempDir dir;
    WriteBytes(dir / ProgressionSettings::FILE_NAME,
               Settings(R"("linux": {"gameKey": "a", "secretKey": "a"})"));
    WriteBytes(dir / "other.json", Settings(R"("linux": {"gameKey": "b", "secretKey": "b"})"));
    const ProgressionKeysReading named = ProgressionSettings::Read(
        "linux", dir.Path(),
        EnvironmentOf({{ProgressionSettings::FILE_VARIABLE, (dir / "other.json").string()}}));
    ASSERT_TRUE(named.keys);
    EXPECT_EQ(named.keys->gameKey, "b");

    // The save directory still holds a good file with keys "a". A named file that is absent must
    // not fall back to it, or a mistyped path would quietly use other keys.
    const std::string absent = (dir / "absent.json").string();
    const ProgressionKeysReading missing = ProgressionSettings::Read(
        "linux", dir.Path(), EnvironmentOf({{ProgressionSettings::FILE_VARIABLE, absent}}));
    EXPECT_FALSE(missing.keys);
    EXPECT_EQ(missing.warnings,
              std::vector<std::string>{absent +
                                       ": settings file not found (named by BAKELINE_ANALYTICS_SETTINGS)"});

    // No variables and no file in the save directory: simply no keys.
    TempDir empty;
    const ProgressionKeysReading none = ProgressionSettings::Read("linux", empty.Path(), EnvironmentOf({}));
    EXPECT_FALSE(none.keys);
    EXPECT_TRUE(none.warnings.empty());
    // An empty directory and a null environment callback are accepted input: Read has to give a
    // reading without keys instead of calling through the null callback.
    EXPECT_FALSE(ProgressionSettings::Read("linux", {}, nullptr).keys);
}

// A secret of two spaces is trimmed to nothing and counts as not set, so the pair is incomplete.
// The lone game key is not combined with the file's secret: both values come from the file, and
// the warning tells why the environment was passed over.
TEST(ProgressionSettings, HalfTheKeysInTheEnvironmentIsNamedAndTheFileStillServes) {
    TempDir dir;
    WriteBytes(dir / ProgressionSettings::FILE_NAME,
               Settings(R"("linux": {"gameKey": "f", "secretKey": "f"})"));
    const ProgressionKeysReading reading =
        ProgressionSettings::Read("linux", dir.Path(),
                                  EnvironmentOf({{ProgressionSettings::GAME_KEY_VARIABLE, GAME_KEY},
                                                 {ProgressionSettings::SECRET_KEY_VARIABLE, "  "}}));
    ASSERT_TRUE(reading.keys);
    EXPECT_EQ(reading.keys->gameKey, "f");
    EXPECT_EQ(reading.warnings,
              std::vector<std::string>{"BAKELINE_ANALYTICS_GAME_KEY is set but BAKELINE_ANALYTICS_SECRET_KEY "
                                       "is not: both keys are needed"});
    ExpectNoKeyIn(reading);
}

TEST(ProgressionSettings, BadFilesAreNamedWithoutQuotingTheirKeys) {
    struct Case {
        const char* name;
        std::string text;
        std::string warning; // after "<source>: "
    };
    // The object is left open on purpose, without its closing brace, so that each case can cut it
    // short, spoil it or close it in its own way.
    const std::string keys =
        std::string(R"({"gameKey": ")") + GAME_KEY + R"(", "secretKey": ")" + SECRET_KEY + "\"";
    const Case cases[] = {
        {"cut short", R"({"platforms": {"linux": )" + keys,
         "not valid JSON (a syntax error at line 1, column 127, in platforms.linux.secretKey)"},
        {"a stray character after a key", "{\"platforms\":\n {\"linux\": " + keys + " x}}}",
         "not valid JSON (a syntax error at line 2, column 116, in platforms.linux.secretKey)"},
        // The reader throws a range error of its own on such a number, beside its syntax errors.
        {"a number past the range of a double", R"({"platforms": {"linux": {"gameKey": 1e400}}})",
         "not valid JSON (a number past the range of a double at line 1, column 37, in "
         "platforms.linux.gameKey)"},
        // A key of the file's own making may be a pasted secret: the field stops before it.
        {"a secret where a name belongs",
         std::string(R"({"platforms": {"linux": {")") + SECRET_KEY + R"(": -1e999}}})",
         "not valid JSON (a number past the range of a double at line 1, column 70, in platforms.linux)"},
        {"top is an array", "[" + keys + "}]", "expected an object with \"platforms\""},
        {"no platforms", "{\"linux\": " + keys + "}}",
         "\"platforms\": expected an object from platform names to keys"},
        {"platform is text", std::string(R"({"platforms": {"linux": ")") + GAME_KEY + "\"}}",
         "platforms.linux: expected an object with \"gameKey\" and \"secretKey\""},
        {"game key missing", std::string(R"({"platforms": {"linux": {"secretKey": ")") + SECRET_KEY + "\"}}}",
         "platforms.linux.gameKey: expected a non-empty text"},
        {"secret key a number",
         std::string(R"({"platforms": {"linux": {"gameKey": ")") + GAME_KEY + R"(", "secretKey": 42}}})",
         "platforms.linux.secretKey: expected a non-empty text"},
        {"secret key blank",
         std::string(R"({"platforms": {"linux": {"gameKey": ")") + GAME_KEY + R"(", "secretKey": " "}}})",
         "platforms.linux.secretKey: expected a non-empty text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgressionKeysReading reading = ProgressionSettings::Parse(c.text, "linux", "settings.json");
        // A failure here does not end the case, so the warning and the leak check are still
        // evaluated for the same text.
        reading.keys ? ADD_FAILURE() << "keys from a bad file" : SUCCEED();
        EXPECT_EQ(reading.warnings, std::vector<std::string>{"settings.json: " + c.warning});
        ExpectNoKeyIn(reading);
    }
}

// Both keys are fine and the bad number sits in a field that is not a key. The file is refused all
// the same, because the text must parse as a whole before any key is taken from it.
TEST(ProgressionSettings, AFileInTheSaveFolderWithANumberPastDoubleRangeIsWarnedAbout) {
    TempDir dir;
    const std::string file = (dir / ProgressionSettings::FILE_NAME).string();
    WriteBytes(file, R"({"platforms": {"linux": {"gameKey": "g", "secretKey": "s", "weight": 1e400}}})");
    const ProgressionKeysReading reading = ProgressionSettings::Read("linux", dir.Path(), EnvironmentOf({}));
    EXPECT_FALSE(reading.keys);
    ASSERT_EQ(reading.warnings.size(), 1u);
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    // The position and field that follow in the message are left open.
    EXPECT_EQ(reading.warnings[0].rfind(file + ": not valid JSON (a number past the range of a double", 0),
              0u)
        << reading.warnings[0];
}

TEST(ProgressionSettings, ThingsThatAreNotSettingsFilesAreRefused) {
    TempDir dir;
    std::filesystem::create_directories(dir / "as-directory");
    // One byte over the limit. The content is only spaces, which is not valid JSON either, so the
    // expected warning also shows that size is judged before the text is parsed. That warning
    // spells out 65536 and must follow any change of the constant.
    WriteBytes(dir / "huge.json", std::string(ProgressionSettings::MAX_FILE_BYTES + 1, ' '));
    struct Case {
        const char* file;
        std::string warning;
    };
    const Case cases[] = {
        {"as-directory", "not a settings file (expected a regular file)"},
        {"huge.json", "cannot be read as a settings file (expected at most 65536 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (dir / c.file).string();
        // The empty directory leaves the named path as the only file that could be read.
        const ProgressionKeysReading reading = ProgressionSettings::Read(
            "linux", {}, EnvironmentOf({{ProgressionSettings::FILE_VARIABLE, path}}));
        EXPECT_FALSE(reading.keys);
        EXPECT_EQ(reading.warnings, std::vector<std::string>{path + ": " + c.warning});
    }
}

// The exact name is pinned only for native Linux. Emscripten is excluded explicitly, and other
// builds need only give some name, since an empty one could match no entry in a settings file.
TEST(ProgressionSettings, TheBuildNamesItsPlatform) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    EXPECT_EQ(ProgressionSettings::CurrentPlatform(), "linux");
#else
    EXPECT_FALSE(ProgressionSettings::CurrentPlatform().empty());
#endif
}

} // namespace
