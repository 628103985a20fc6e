// The analytics settings file in the save folder: keys for a platform, trimmed, or warnings that
// name the file.
#include "fuzz/FuzzSupport.h"
#include "platform/analytics/ProgressionSettings.h"

namespace {

// Parses the text for one platform and checks what comes back. Having no keys is accepted, with or
// without warnings.
void Read(const std::string& text, std::string_view platformName) {
    const platform::ProgressionKeysReading reading =
        platform::ProgressionSettings::Parse(text, platformName, "settings.json");
    if (reading.keys) {
        for (const std::string* key : {&reading.keys->gameKey, &reading.keys->secretKey}) {
            // Emptiness is checked first because front() and back() are undefined on an empty
            // string.
            fuzz::Require(!key->empty(), "keys are not empty");
            fuzz::Require(std::string(" \t\r\n").find(key->front()) == std::string::npos &&
                              std::string(" \t\r\n").find(key->back()) == std::string::npos,
                          "keys are trimmed");
        }
    }
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    for (const std::string& warning : reading.warnings)
        fuzz::Require(warning.rfind("settings.json: ", 0) == 0, "warnings name the file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    // The same text is read under two platform names.
    Read(text, "linux");
    Read(text, "web");
    return 0;
}
