#pragma once
#include "platform/store/Store.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// What reading a save file for a look gave (`bakeline save show`).
struct SqliteSaveReading {
    enum class Outcome {
        Read,       // `values` holds the save
        Missing,    // there is no save file (nor anything of one)
        Damaged,    // the game would move it aside; `problem` says why
        InUse,      // a game has it open; `problem` says so
        Unreadable, // it cannot be read (permissions, I/O); `problem` says why
    };
    Outcome outcome = Outcome::Unreadable;
    Store::Values values;
    std::vector<std::string> warnings; // entries left out, as the game would leave them out
    std::string problem;               // names the path
};

// Reads the save file at `file` without changing anything: no file is created, moved, written or
// left behind, so it reads a save in a folder it may not write. It sees what the game would load,
// frames still in the log of a game that did not close included (read from a private copy in the
// temporary folder, since SQLite would otherwise fold the log into the file or leave an index
// beside it). A save in use by a game is not read: the game's next frame could change it.
SqliteSaveReading ReadSqliteSave(const std::filesystem::path& file);

} // namespace platform
