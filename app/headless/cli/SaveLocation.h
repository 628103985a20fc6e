#pragma once
#include "platform/store/SqliteSaveReading.h"
#include "platform/store/SqliteStore.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Where the player's progress lives and how it is opened.
class SaveLocation {
public:
    using Environment = std::function<std::optional<std::string>(const char* name)>;
    static Environment ProcessEnvironment();

    // $XDG_DATA_HOME/bakeline, else $HOME/.local/share/bakeline. Empty (with a message in error)
    // when neither variable names an absolute folder.
    static std::filesystem::path DefaultDirectory(const Environment& environment, std::string& error);

    struct Opening {
        std::unique_ptr<platform::Store> store; // never empty
        bool durable = false;                   // false: an in-memory store, progress is not saved
        bool inUse = false;                     // not durable because another process plays on the save
        std::string problem;                    // why it is not durable
        std::vector<std::string> warnings;      // to be logged once the world exists
    };

    // The save file "save.db" in the folder, for a game. When it cannot be used (another game has
    // it open, the folder cannot be written) the store is an in-memory one and a warning says that
    // progress will not be saved.
    static Opening Open(const std::filesystem::path& directory);
    // The save file for a tool that changes it: no store when it cannot be used.
    static platform::SqliteStoreOpening OpenFile(const std::filesystem::path& directory);
    // The save file for a look, changing nothing.
    static platform::SqliteSaveReading Read(const std::filesystem::path& directory);

    static constexpr const char* FILE_NAME = "save.db";
};

} // namespace app
