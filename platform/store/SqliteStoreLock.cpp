/*
 * Takes a non-blocking flock on a folder and keeps it while the descriptor stays open. Take hands
 * the locked descriptor to the caller's object, moves pass it on, and Release, which the
 * destructor also runs, closes it.
 */
#include "platform/store/SqliteStoreLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

SqliteStoreLock::~SqliteStoreLock() {
    Release();
}

SqliteStoreLock::SqliteStoreLock(SqliteStoreLock&& other) noexcept : _fd(other._fd) {
    // Otherwise the moved-from object's destructor would close the descriptor and drop the lock.
    other._fd = -1;
}

SqliteStoreLock& SqliteStoreLock::operator=(SqliteStoreLock&& other) noexcept {
    if (this != &other) {
        Release();
        _fd = other._fd;
        other._fd = -1;
    }
    return *this;
}

void SqliteStoreLock::Release() {
    if (_fd >= 0) ::close(_fd); // closing the only handle of the lock releases it
    _fd = -1;
}

SqliteStoreLock::Outcome SqliteStoreLock::Take(const std::filesystem::path& folder, Mode mode,
                                               SqliteStoreLock& out, std::string& error) {
    // An flock belongs to one open of the folder, so an exclusive lock still held in `out` would
    // make the new one fail as InUse.
    out.Release();
    // Read access is all a lock needs, so a reader can lock a folder it may not write.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = fmt::format("cannot lock the save folder '{}': {}", folder.string(), std::strerror(errno));
        return Outcome::Unavailable;
    }
    const int operation = (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    int rc = 0;
    while ((rc = ::flock(fd, operation)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        // Saved first, since close may overwrite errno.
        const int cause = errno;
        ::close(fd);
        // `error` is left untouched here; the caller words this case.
        if (cause == EWOULDBLOCK) return Outcome::InUse;
        error = fmt::format("cannot lock the save folder '{}': {}", folder.string(), std::strerror(cause));
        return Outcome::Unavailable;
    }
    out._fd = fd;
    return Outcome::Held;
}

} // namespace platform
