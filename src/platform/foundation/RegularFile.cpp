#include "platform/foundation/RegularFile.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include "platform/foundation/Utf8.h"

namespace quorvane {

namespace fs = std::filesystem;

namespace {
std::string setAsideStamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char date[32];
    std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &parts);
    return date;
}

void sayAboutItem(const std::string& line, bool failure, std::string* note)
{
    if (note) {
        *note = line;
    } else if (failure) {
        spdlog::error("{}", line);
    } else {
        spdlog::warn("{}", line);
    }
}

// Back to waiting reads and writes, as any regular file is used.
int withWaitingIo(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd;
}

// The descriptor when it is a regular file; otherwise closed, -1 (EINVAL).
int regularFileOrNone(int fd)
{
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return withWaitingIo(fd);
}
} // namespace

RegularFile::Kind RegularFile::kindAt(const fs::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return Kind::Missing;
    }
    if (S_ISREG(info.st_mode)) {
        return Kind::File;
    }
    if (S_ISDIR(info.st_mode)) {
        return Kind::Folder;
    }
    if (S_ISLNK(info.st_mode)) {
        return Kind::Link;
    }
    return Kind::Other;
}

std::string RegularFile::describe(const fs::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return "nothing";
    }
    if (S_ISLNK(info.st_mode)) {
        std::error_code error;
        const fs::path target = fs::read_symlink(path, error);
        return "a symbolic link to " + Utf8::escapedForLog(error ? std::string("somewhere") : target.string(), 120);
    }
    if (S_ISREG(info.st_mode)) {
        return "a regular file";
    }
    if (S_ISDIR(info.st_mode)) {
        return "a folder";
    }
    if (S_ISFIFO(info.st_mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(info.st_mode)) {
        return "a socket";
    }
    return "a device";
}

bool RegularFile::clearForFile(const fs::path& path, std::string* note)
{
    const Kind kind = kindAt(path);
    if (kind == Kind::Missing || kind == Kind::File) {
        return true;
    }
    if (kind == Kind::Folder) {
        errno = EISDIR;
        return false;
    }
    const std::string what = describe(path);
    // Not FileLocations::setAside: its lines would go to a log that may not
    // be open yet, and a dangling link must count as a taken name.
    constexpr int kMaxCopies = 100;
    const std::string base = path.string() + kSetAsideSuffix + setAsideStamp();
    fs::path target = base;
    for (int copy = 1; kindAt(target) != Kind::Missing && copy <= kMaxCopies; ++copy) {
        target = base + "." + std::to_string(copy);
    }
    std::error_code error;
    fs::rename(path, target, error);
    if (error) {
        sayAboutItem(path.string() + " is " + what + ", not a file, and could not be set aside: " + error.message(),
                     true, note);
        errno = EEXIST;
        return false;
    }
    // Whatever puts the item back at each launch must not fill the folder:
    // the newest set aside per name is enough to find what it was.
    const std::string prefix = path.filename().string() + kSetAsideSuffix;
    int older = 0;
    for (const auto& entry : fs::directory_iterator(path.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (entry.path() == target || name.size() <= prefix.size() || name.rfind(prefix, 0) != 0
            || std::isdigit(static_cast<unsigned char>(name[prefix.size()])) == 0) {
            continue;
        }
        // A file or folder of such a name is not one the game set aside.
        const Kind itemKind = kindAt(entry.path());
        if ((itemKind == Kind::Link || itemKind == Kind::Other) && ::unlink(entry.path().c_str()) == 0) {
            ++older;
        }
    }
    sayAboutItem(path.string() + " is " + what + ", not a file; it is set aside as " + target.filename().string()
                     + (kind == Kind::Link ? ", and what it points to is left alone" : "")
                     + (older > 0 ? "; " + std::to_string(older) + " set aside before under that name removed" : ""),
                 false, note);
    return true;
}

int RegularFile::openForWriting(const fs::path& path, int flags, mode_t mode)
{
    if (!clearForFile(path)) {
        return -1;
    }
    // Checked again on the descriptor: something may have taken the name
    // since.
    return regularFileOrNone(::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode));
}

int RegularFile::openForReading(const fs::path& path)
{
    return regularFileOrNone(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
}

} // namespace quorvane
