/*
 * Takes an exclusive, non-blocking flock on a lock file inside a folder. Every folder held by a
 * lock of this process is kept in a mutex-guarded list, so isHeldOn can recognise the folder by
 * any path that leads to it. acquire first releases any earlier lock, sets aside an item at the
 * lock name that is not a file, and opens the file for writing, or for reading if that fails,
 * before taking the flock. release removes the folder from the list, unlocks the file and closes
 * it.
 */
#include "platform/foundation/ProcessLock.h"

#include "platform/foundation/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

namespace quorvane {

namespace {
// The folders the locks of this process hold.
std::mutex& heldMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::filesystem::path>& heldFolders()
{
    static std::vector<std::filesystem::path> folders;
    return folders;
}
} // namespace

ProcessLock::~ProcessLock()
{
    release();
}

ProcessLock::Result ProcessLock::acquire(const std::filesystem::path& folder)
{
    // Calling acquire again drops the earlier lock first, so one object holds at most one folder.
    release();
    const std::filesystem::path path = folder / kFileName;
    setAsideNotice.clear();
    RegularFile::clearForFile(path, &setAsideNotice);
    int fd = RegularFile::openForWriting(path, O_RDWR | O_CREAT);
    // Why the file cannot be made, not why the fallback found none.
    const int writeError = errno;
    // A read-only folder may still hold the file from an earlier run; a
    // lock on a file opened for reading locks all the same.
    if (fd < 0 && RegularFile::kindAt(path) == RegularFile::Kind::File) {
        fd = RegularFile::openForReading(path);
    }
    if (fd < 0) {
        spdlog::warn("The folder lock {} cannot be made ({}); going on without it", path.string(),
                     std::strerror(writeError));
        return Result::Unavailable;
    }
    // LOCK_NB makes the call return at once; EWOULDBLOCK means another open file description holds
    // the lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return Result::HeldElsewhere;
        }
        spdlog::warn("The folder lock {} cannot be taken ({}); going on without it", path.string(),
                     std::strerror(error));
        return Result::Unavailable;
    }
    descriptor = fd;
    heldFolder = folder;
    std::lock_guard lock(heldMutex());
    // A folder is registered only after the flock succeeds.
    heldFolders().push_back(folder);
    return Result::Acquired;
}

bool ProcessLock::isHeldOn(const std::filesystem::path& folder)
{
    std::lock_guard lock(heldMutex());
    return std::any_of(heldFolders().begin(), heldFolders().end(), [&folder](const std::filesystem::path& held) {
        std::error_code error;
        // equivalent() with an error code returns false when either path cannot be resolved, so an
        // unresolvable folder never matches.
        return std::filesystem::equivalent(held, folder, error);
    });
}

void ProcessLock::release()
{
    if (descriptor < 0) {
        return;
    }
    {
        std::lock_guard lock(heldMutex());
        auto& folders = heldFolders();
        // Exactly one entry equal to the stored path is removed, so another lock registered on the
        // same folder stays in the list.
        if (const auto held = std::find(folders.begin(), folders.end(), heldFolder); held != folders.end()) {
            folders.erase(held);
        }
    }
    heldFolder.clear();
    ::flock(descriptor, LOCK_UN);
    ::close(descriptor);
    descriptor = -1;
}

} // namespace quorvane
