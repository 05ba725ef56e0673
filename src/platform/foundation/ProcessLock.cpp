#include "platform/foundation/ProcessLock.h"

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
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A read-only folder may still hold the file from an earlier run; a
    // lock on a file opened for reading locks all the same.
    if (fd < 0) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        spdlog::warn("The folder lock {} cannot be opened ({}); going on without it", path.string(),
                     std::strerror(errno));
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
