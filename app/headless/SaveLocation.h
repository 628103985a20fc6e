#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Store;
}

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
        std::vector<std::string> warnings;      // to be logged once the world exists
    };

    // The save file "save.db" in the folder. When it cannot be used the store is an in-memory one
    // and a warning says that progress will not be saved.
    static Opening Open(const std::filesystem::path& directory);

    static constexpr const char* FILE_NAME = "save.db";
};

} // namespace app
