/*
 * Reads a whole file into memory only when it is a regular file no larger than the caller's byte
 * limit, and otherwise reports why in the Read result. The descriptor is opened non-blocking and
 * owned by a small wrapper that closes it on every return. The size from fstat is checked first.
 * The bytes are then read in 64 KiB chunks, and the limit is checked again as they accumulate.
 */
#include "platform/foundation/BoundedFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {

namespace {
constexpr std::size_t kStepBytes = 64 * 1024;

// Copies are deleted, which also suppresses the implicit moves, so each descriptor has one owner
// and is closed once.
class Descriptor {
public:
    explicit Descriptor(int opened) : fd(opened) {}
    ~Descriptor()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd; }

private:
    int fd;
};

std::string systemError(int error)
{
    return std::strerror(error);
}

std::string moreThan(std::uintmax_t size, std::uintmax_t maxBytes, bool atLeast)
{
    return std::string("holds ") + (atLeast ? "at least " : "") + std::to_string(size) + " bytes, more than "
        + std::to_string(maxBytes);
}
} // namespace

BoundedFile::Read BoundedFile::read(const std::filesystem::path& path, std::uintmax_t maxBytes)
{
    Read result;
    // Non-blocking, so that opening a FIFO with no writer returns at once;
    // its type is then refused before any read.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        // errno is saved before building strings can change it. ENOTDIR counts as missing because
        // it means a path component is not a folder, e.g. "a/b" where "a" is a file.
        const int error = errno;
        result.missing = error == ENOENT || error == ENOTDIR;
        result.problem = result.missing ? "is missing" : "cannot be opened (" + systemError(error) + ")";
        return result;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        result.problem = "cannot be read (" + systemError(errno) + ")";
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.problem = "is not a regular file";
        return result;
    }
    // A regular file is read as any other; some file systems answer EAGAIN
    // to a non-blocking read.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags >= 0) {
        ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
    }
    // A negative st_size is taken as 0. The claimed size only gives an early refusal and a reserve
    // hint, since the loop below enforces the bound again on the bytes actually read.
    const auto claimed = static_cast<std::uintmax_t>(status.st_size < 0 ? 0 : status.st_size);
    if (claimed > maxBytes) {
        result.tooLarge = true;
        result.problem = moreThan(claimed, maxBytes, false);
        return result;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(claimed));
    // The loop retries on EINTR and stops at end of file. Checking after each append means a file
    // that grows past the bound is refused after at most one chunk beyond it, e.g. by 4 MiB + 64
    // KiB for a 4 MiB bound.
    char step[kStepBytes];
    while (true) {
        const ssize_t got = ::read(file.get(), step, sizeof step);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.problem = "cannot be read (" + systemError(errno) + ")";
            return result;
        }
        if (got == 0) {
            break;
        }
        bytes.append(step, static_cast<std::size_t>(got));
        if (bytes.size() > maxBytes) {
            result.tooLarge = true;
            result.problem = moreThan(bytes.size(), maxBytes, true);
            return result;
        }
    }
    result.bytes = std::move(bytes);
    return result;
}

} // namespace quorvane
