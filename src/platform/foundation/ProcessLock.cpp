#include "platform/foundation/ProcessLock.h"

#include "platform/foundation/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

namespace quorvane {

ProcessLock::~ProcessLock()
{
    release();
}

ProcessLock::Result ProcessLock::acquire(const std::filesystem::path& folder)
{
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
    return Result::Acquired;
}

void ProcessLock::release()
{
    if (descriptor < 0) {
        return;
    }
    ::flock(descriptor, LOCK_UN);
    ::close(descriptor);
    descriptor = -1;
}

} // namespace quorvane
