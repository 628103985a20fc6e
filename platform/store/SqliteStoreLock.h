#pragma once
#include <filesystem>
#include <string>

namespace platform {

// Keeps a save to one process at a time: an advisory lock (flock) on the folder the save file
// lives in. The folder, not the file, because the file itself is replaced when a damaged one is
// moved aside, and SQLite's own locks on the file must not be disturbed (closing any other handle
// of a file drops a process's POSIX locks on it). The system releases the lock when its holder
// closes it or dies, so a crashed game never leaves its save locked.
class SqliteStoreLock {
public:
    enum class Mode {
        Exclusive, // the game: nobody else may use the save
        Shared,    // a reader: no game may start while it reads, other readers may
    };
    enum class Outcome {
        Held,        // the lock is ours
        InUse,       // another process holds it
        Unavailable, // the folder cannot be locked (the reason is in the error)
    };

    SqliteStoreLock() = default;
    ~SqliteStoreLock();
    SqliteStoreLock(SqliteStoreLock&& other) noexcept;
    SqliteStoreLock& operator=(SqliteStoreLock&& other) noexcept;
    SqliteStoreLock(const SqliteStoreLock&) = delete;
    SqliteStoreLock& operator=(const SqliteStoreLock&) = delete;

    // Never waits: a lock held elsewhere gives InUse at once.
    static Outcome Take(const std::filesystem::path& folder, Mode mode, SqliteStoreLock& out,
                        std::string& error);
    bool Held() const { return _fd >= 0; }

private:
    void Release();
    int _fd = -1;
};

} // namespace platform
