#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The two keys the progression service needs on a platform. Secrets: nothing may print them.
struct ProgressionKeys {
    std::string gameKey;
    std::string secretKey;
};

// What reading the settings gave. The warnings name the variable, file and field that was wrong,
// never a value.
struct ProgressionKeysReading {
    std::optional<ProgressionKeys> keys;
    std::string source; // where the keys came from: "environment" or the settings file's path
    std::vector<std::string> warnings;
};

// Where the progression service finds its keys: the settings of the machine, never the game's
// code. Two environment variables give the keys for the running platform; without them, a
// settings file (the one FILE_VARIABLE names, else FILE_NAME in the save directory) holds keys per
// platform:
//   {"platforms": {"linux": {"gameKey": "...", "secretKey": "..."}, "web": {...}}}
// A platform missing from the file is no error: the service then says it sends nothing.
class ProgressionSettings {
public:
    static constexpr const char* GAME_KEY_VARIABLE = "BAKELINE_ANALYTICS_GAME_KEY";
    static constexpr const char* SECRET_KEY_VARIABLE = "BAKELINE_ANALYTICS_SECRET_KEY";
    static constexpr const char* FILE_VARIABLE = "BAKELINE_ANALYTICS_SETTINGS";
    static constexpr const char* FILE_NAME = "analytics-settings.json";
    // A settings file is a few lines; anything bigger is not one.
    static constexpr std::uintmax_t MAX_FILE_BYTES = std::uintmax_t{64} * 1024;

    // A variable's value, or nothing when it is not set.
    using Environment = std::function<std::optional<std::string>(const char* name)>;
    static Environment ProcessEnvironment();

    // The name of the platform the game was built for: "linux", "web", "windows", "macos".
    static std::string_view CurrentPlatform();

    // Keys for `platform` from the environment, else from the settings file. An empty save
    // directory means there is no default settings file.
    static ProgressionKeysReading Read(std::string_view platform, const std::filesystem::path& saveDirectory,
                                       const Environment& environment);
    // Keys for `platform` from the text of a settings file; sourceName names it in messages.
    static ProgressionKeysReading Parse(std::string_view jsonText, std::string_view platform,
                                        std::string_view sourceName);
};

} // namespace platform
