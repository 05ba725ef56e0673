/*
 * Resolves the game's folders and writes and reads its files. Each folder is an optional override
 * in one process-wide Locations record under a mutex; when no override is set, a default is
 * computed on each call from XDG_DATA_HOME, HOME, /proc/self/exe or the system temp folder.
 * writeFileAtomically writes a uniquely named scratch file beside the target, syncs it and renames
 * it over the target. Failures go through failedWrite, which hands full-disk errors to DiskSpace
 * and logs other errors once per file and error number. removeScratchFilesOf clears scratch files
 * left by writes cut short, and reads come whole or bounded from the head or the tail.
 */
#include "platform/foundation/FileLocations.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string_view>

#include "platform/foundation/DiskSpace.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

namespace quorvane {

namespace fs = std::filesystem;

namespace {
// Folder names below the data home, and the bundle folder's name beside the executable.
constexpr const char* kDocumentsFolderName = "quorvane";
constexpr const char* kSharedFolderName = "quorvane-shared";
constexpr const char* kBundleFolderName = "bundle";

// Each optional holds an override from a setter. When unset, the default is computed again at
// every call, so a changed environment shows through.
struct Locations {
    std::mutex mutex;
    std::optional<fs::path> documents;
    std::optional<fs::path> bundle;
    std::optional<fs::path> shared;
    std::optional<fs::path> temporary;
    // Files whose last write failed, with the error said for them.
    std::map<fs::path, int> failingWrites;
};

Locations& locations()
{
    static Locations instance;
    return instance;
}

// Takes a pointer to one member, so the four getters share this code. The lock covers only the
// member read; the fallback runs after it is released.
fs::path getOr(std::optional<fs::path> Locations::*member, fs::path (*fallback)())
{
    Locations& l = locations();
    {
        std::lock_guard lock(l.mutex);
        if (l.*member) {
            return *(l.*member);
        }
    }
    return fallback();
}

void set(std::optional<fs::path> Locations::*member, const fs::path& path)
{
    Locations& l = locations();
    std::lock_guard lock(l.mutex);
    l.*member = path;
}

fs::path homeDirectory()
{
    // An empty HOME counts as unset. Next comes the password entry for this user, and then the
    // system temp folder.
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    return fs::temp_directory_path();
}

// XDG says a relative value is invalid and must be ignored.
fs::path dataHome()
{
    if (const char* value = std::getenv("XDG_DATA_HOME"); value && *value) {
        fs::path path(value);
        if (path.is_absolute()) {
            return path;
        }
    }
    // The usual default below the home folder.
    return homeDirectory() / ".local" / "share";
}

// Unique within the process and, with the pid and random part, across
// processes writing the same folder.
std::string uniqueSuffix()
{
    // The counter separates names within one process and the pid separates live processes. The
    // 24-bit salt, drawn once per process, separates a later process that reuses a pid. The salt
    // is written in lowercase hex without leading zeros: pid 4242, third call and salt bits 1a2b3c
    // give "4242-2-1a2b3c".
    static std::atomic<std::uint64_t> counter{0};
    static const std::uint64_t salt = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }();
    std::ostringstream text;
    text << getpid() << '-' << counter.fetch_add(1) << '-' << std::hex << (salt & 0xffffffu);
    return text.str();
}

// What uniqueSuffix() makes: "<pid>-<count>-<hex>".
bool isUniqueSuffix(std::string_view text)
{
    // partEnd returns the index just past a non-empty run of digits (lowercase hex digits too when
    // asked), or npos for an empty run. The whole text must be digits '-' digits '-' hex:
    // 4242-2-1a2b3c passes, while 4242-2-, 4242-x-1 and 4242-2-1a.bak fail.
    const auto partEnd = [&text](std::size_t from, bool hex) {
        std::size_t at = from;
        while (at < text.size()
               && ((text[at] >= '0' && text[at] <= '9') || (hex && text[at] >= 'a' && text[at] <= 'f'))) {
            ++at;
        }
        return at > from ? at : std::string_view::npos;
    };
    const std::size_t pid = partEnd(0, false);
    if (pid == std::string_view::npos || pid == text.size() || text[pid] != '-') {
        return false;
    }
    const std::size_t count = partEnd(pid + 1, false);
    if (count == std::string_view::npos || count == text.size() || text[count] != '-') {
        return false;
    }
    return partEnd(count + 1, true) == text.size();
}

// The scratch file of an atomic write of `path` is this plus uniqueSuffix().
std::string scratchPrefix(const fs::path& path)
{
    // Appended piece by piece: GCC 12 at -O3 reports a false -Wrestrict for
    // `"." + std::string`.
    std::string prefix(".");
    prefix += path.filename().string();
    prefix += ".tmp-";
    return prefix;
}

bool writeAll(int fd, const std::string& bytes, const fs::path& path)
{
    // A test fault fails before any byte is written, with errno set as a real failed write would
    // leave it.
    if (const int injected = DiskSpace::injectedWriteError(path)) {
        errno = injected;
        return false;
    }
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    // write may take fewer bytes than asked, so the loop resumes where it stopped. An interruption
    // by a signal retries, and any other error stops with errno left for the caller.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}
} // namespace

fs::path FileLocations::defaultDocumentsDirectory()
{
    return dataHome() / kDocumentsFolderName;
}

fs::path FileLocations::defaultSharedDirectory()
{
    return dataHome() / kSharedFolderName;
}

fs::path FileLocations::defaultBundleRoot()
{
    std::error_code error;
    // The bundle folder sits beside the running executable, found through the /proc link to it.
    // When that link cannot be read, the current working folder is used.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        spdlog::warn("FileLocations: cannot find the executable ({}); looking for the bundle in the current folder",
                     error.message());
        return fs::current_path(error) / kBundleFolderName;
    }
    return executable.parent_path() / kBundleFolderName;
}

fs::path FileLocations::defaultTemporaryDirectory()
{
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error) {
        base = "/tmp";
    }
    // One folder per user id, such as /tmp/quorvane-1000, so users of one machine do not share
    // scratch files. /tmp is used when the system's temp folder cannot be found.
    return base / ("quorvane-" + std::to_string(getuid()));
}

fs::path FileLocations::documentsDirectory()
{
    return getOr(&Locations::documents, &FileLocations::defaultDocumentsDirectory);
}

fs::path FileLocations::appLibraryDirectory()
{
    // The app library is the documents folder, so it follows the same override.
    return documentsDirectory();
}

fs::path FileLocations::bundleRoot()
{
    return getOr(&Locations::bundle, &FileLocations::defaultBundleRoot);
}

fs::path FileLocations::sharedDirectory()
{
    return getOr(&Locations::shared, &FileLocations::defaultSharedDirectory);
}

fs::path FileLocations::temporaryDirectory()
{
    return getOr(&Locations::temporary, &FileLocations::defaultTemporaryDirectory);
}

void FileLocations::setDocumentsDirectory(const fs::path& path)
{
    set(&Locations::documents, path);
}

void FileLocations::setBundleRoot(const fs::path& path)
{
    set(&Locations::bundle, path);
}

void FileLocations::setSharedDirectory(const fs::path& path)
{
    set(&Locations::shared, path);
}

void FileLocations::setTemporaryDirectory(const fs::path& path)
{
    set(&Locations::temporary, path);
}

void FileLocations::resetForTesting()
{
    Locations& l = locations();
    std::lock_guard lock(l.mutex);
    l.documents.reset();
    l.bundle.reset();
    l.shared.reset();
    l.temporary.reset();
    // Also forgets the failing writes, so the next failure in a test is logged as new.
    l.failingWrites.clear();
}

fs::path FileLocations::temporaryFileName(const std::string& prefix)
{
    // The prefix is a plain name: a separator would leave the folder.
    std::string name = prefix;
    // Example: the prefix "a/b" becomes "a_b", giving <temp>/a_b-<pid>-<count>-<hex>. The folder
    // is made before the name is returned.
    for (char& c : name) {
        if (c == '/' || c == '\0') {
            c = '_';
        }
    }
    const fs::path directory = temporaryDirectory();
    ensureDirectory(directory);
    return directory / (name + "-" + uniqueSuffix());
}

bool FileLocations::ensureDirectory(const fs::path& path)
{
    std::error_code error;
    // An existing folder succeeds at once. create_directories makes every missing level, and the
    // second check catches a path that exists but is not a folder, which gets its own message.
    if (fs::is_directory(path, error)) {
        return true;
    }
    fs::create_directories(path, error);
    if (error || !fs::is_directory(path)) {
        spdlog::error("FileLocations: cannot create the folder {}: {}", path.string(),
                      error ? error.message() : "a file of that name is in the way");
        return false;
    }
    return true;
}

std::optional<fs::path> FileLocations::setAside(const fs::path& path, const std::string& suffix)
{
    constexpr int kMaxCopies = 100;
    std::error_code error;
    // Names are tried in order: settings.json with ".bad" goes to settings.json.bad, or to
    // settings.json.bad.1 when that name is taken, and so on up to .100.
    fs::path target = path.string() + suffix;
    for (int copy = 1; fs::exists(target, error) && copy <= kMaxCopies; ++copy) {
        target = path.string() + suffix + "." + std::to_string(copy);
    }
    fs::rename(path, target, error);
    if (error) {
        spdlog::error("FileLocations: {} could not be set aside as {}: {}", path.string(), target.string(),
                      error.message());
        return std::nullopt;
    }
    return target;
}

bool FileLocations::isWritable(const fs::path& path)
{
    std::error_code error;
    const fs::perms permissions = fs::status(path, error).permissions();
    if (error) {
        return false;
    }
    // Requires both a write bit in the mode and access(W_OK) for this process; access also fails
    // on a read-only mount.
    constexpr fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (permissions & anyWrite) != fs::perms::none && ::access(path.c_str(), W_OK) == 0;
}

bool FileLocations::writeFileAtomically(const fs::path& path, const std::string& bytes, Holds holds)
{
    // A bare file name is written in the current folder.
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!ensureDirectory(parent)) {
        return false;
    }

    // The scratch file sits in the target's own folder so that the rename stays on one filesystem.
    // O_EXCL refuses any existing name, a link included.
    const fs::path temporary = parent / (scratchPrefix(path) + uniqueSuffix());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return failedWrite(path, temporary, bytes.size(), errno, holds);
    }
    // fsync before the rename, so a crash leaves the old file or the whole new one.
    const bool written = writeAll(fd, bytes, path) && ::fsync(fd) == 0;
    // errno is saved before close can change it. The reported error is the write's or the sync's
    // when one of them failed, otherwise close's.
    const int savedErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int error = written ? errno : savedErrno;
        ::unlink(temporary.c_str());
        return failedWrite(path, temporary, bytes.size(), error, holds);
    }
    // The rename replaces the target in one step. When it fails, the error is reported against the
    // target path itself, and the scratch file is removed.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failedWrite(path, path, bytes.size(), error, holds);
    }
    // Success takes this file out of DiskSpace's waiting set and out of the failing writes, so a
    // later failure is logged again.
    DiskSpace::reportWritten(path);
    {
        Locations& l = locations();
        std::lock_guard lock(l.mutex);
        l.failingWrites.erase(path);
    }
    return true;
}

std::size_t FileLocations::removeScratchFilesOf(const fs::path& path)
{
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string prefix = scratchPrefix(path);
    std::size_t removed = 0;
    std::error_code error;
    // A folder that cannot be opened leaves the iterator empty, so nothing is removed. A name
    // counts only when what follows the prefix is exactly a unique suffix:
    // .save.json.tmp-4242-2-1a2b3c goes, while .save.json.tmp-old stays.
    for (const auto& entry : fs::directory_iterator(parent, error)) {
        const std::string name = entry.path().filename().string();
        // A link is never followed, nor removed: it is not one the writer
        // made, and neither is a folder.
        std::error_code typeError;
        if (!name.starts_with(prefix) || !isUniqueSuffix(std::string_view(name).substr(prefix.size()))
            || entry.symlink_status(typeError).type() != fs::file_type::regular) {
            continue;
        }
        std::error_code removeError;
        // remove returns false without an error when the file is already gone, as when another
        // process removed it first; only a real error is logged.
        if (fs::remove(entry.path(), removeError)) {
            ++removed;
        } else if (removeError) {
            spdlog::warn("FileLocations: the scratch file {} of a write cut short cannot be removed: {}",
                         entry.path().string(), removeError.message());
        }
    }
    return removed;
}

bool FileLocations::failedWrite(const fs::path& path, const fs::path& written, std::uintmax_t bytes, int error,
                                Holds holds)
{
    // Three cases. A full disk for a file marked Replaceable is only a warning and never enters
    // DiskSpace's waiting set. A full disk for anything else goes to DiskSpace::reportFull. Any
    // other error is logged once per file and error number.
    if (DiskSpace::isFullDiskError(error) && holds == Holds::Replaceable) {
        // Nothing of the learner's waits: the child is not told, and the
        // store's own report of a full disk stays the one that counts.
        spdlog::warn("FileLocations: {} ({} bytes) is not written: {}; the game does without it", path.string(), bytes,
                     DiskSpace::describeError(error));
        return false;
    }
    if (DiskSpace::isFullDiskError(error)) {
        // Said once, with the folder and the space it needs, by DiskSpace.
        spdlog::debug("FileLocations: cannot write {}: {}", written.string(), DiskSpace::describeError(error));
        DiskSpace::reportFull(path, bytes);
        return false;
    }
    // Said once while the same write keeps failing the same way (a
    // read-only folder fails every save of the settings alike).
    {
        Locations& l = locations();
        std::lock_guard lock(l.mutex);
        const auto told = l.failingWrites.find(path);
        // A different error number for the same file is logged anew and replaces the stored one.
        if (told != l.failingWrites.end() && told->second == error) {
            spdlog::debug("FileLocations: still cannot write {}: {}", path.string(), std::strerror(error));
            return false;
        }
        l.failingWrites[path] = error;
    }
    // The scratch name is shown only when it differs from the target, that is, when the open or
    // the write failed rather than the rename.
    spdlog::error("FileLocations: cannot write {}{}: {}; it is not saved until it can be", path.string(),
                  written == path ? std::string() : " (through " + written.filename().string() + ")",
                  std::strerror(error));
    return false;
}

std::optional<std::string> FileLocations::readFile(const fs::path& path)
{
    std::error_code error;
    // A missing path, a folder or a device gives nullopt. A link to a regular file is followed.
    if (!fs::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return readStream(in);
}

std::optional<std::string> FileLocations::readStream(std::istream& in)
{
    // In blocks, not a character at a time through an iterator: the seed
    // store and the skeletons are hundreds of kilobytes, read at every start.
    std::string bytes;
    std::array<char, kReadBlockBytes> block;
    // The last block comes back partial with a failed read, but gcount still holds its length, so
    // it is appended. The next call then reads zero bytes and ends the loop. bad() separates a
    // real read error from the end of the file.
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        bytes.append(block.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

namespace {
// Reads a regular file from `from` on, at most `maxBytes + 1` bytes, so a
// longer file shows as one byte too many. Never blocks on a FIFO: opened
// without waiting and refused unless fstat calls it a regular file.
FileLocations::BoundedRead readBounded(const fs::path& path, std::uintmax_t maxBytes, bool tail)
{
    using Status = FileLocations::ReadStatus;
    FileLocations::BoundedRead result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Only a missing file is Missing; denied permission and any other open error count as
        // Unreadable.
        result.status = errno == ENOENT ? Status::Missing : Status::Unreadable;
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        result.status = Status::NotRegularFile;
        return result;
    }
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    // A tail read of a larger file starts at its last maxBytes bytes: 1000 bytes with a limit of
    // 300 start at offset 700.
    if (tail && size > maxBytes && ::lseek(fd, static_cast<off_t>(size - maxBytes), SEEK_SET) < 0) {
        ::close(fd);
        return result;
    }
    constexpr std::size_t kStep = 64 * 1024;
    // A head read asks for one byte beyond the limit so that a larger file shows itself. A tail
    // read stops at the limit, so it never reports TooLarge.
    const std::uintmax_t limit = maxBytes + (tail ? 0 : 1);
    std::string bytes;
    for (;;) {
        // Reads in steps of at most 64 KB. The string grows before each read and shrinks back to
        // what the read returned; an interrupted read retries, and zero bytes means the end of the
        // file.
        const std::uintmax_t room = limit - bytes.size();
        if (room == 0) {
            break;
        }
        const std::size_t want = static_cast<std::size_t>(std::min<std::uintmax_t>(kStep, room));
        const std::size_t had = bytes.size();
        bytes.resize(had + want);
        const ssize_t got = ::read(fd, bytes.data() + had, want);
        if (got < 0 && errno == EINTR) {
            bytes.resize(had);
            continue;
        }
        if (got < 0) {
            ::close(fd);
            return result;
        }
        bytes.resize(had + static_cast<std::size_t>(got));
        if (got == 0) {
            break;
        }
    }
    ::close(fd);
    // Example: a limit of 100 and a 150-byte file read 101 bytes and report TooLarge with no
    // bytes.
    if (bytes.size() > maxBytes) {
        result.status = Status::TooLarge;
        return result;
    }
    result.status = Status::Read;
    result.bytes = std::move(bytes);
    return result;
}
} // namespace

FileLocations::BoundedRead FileLocations::readFileUpTo(const fs::path& path, std::uintmax_t maxBytes)
{
    return readBounded(path, maxBytes, false);
}

FileLocations::BoundedRead FileLocations::readFileTail(const fs::path& path, std::uintmax_t maxBytes)
{
    return readBounded(path, maxBytes, true);
}

std::string FileLocations::BoundedRead::reason(std::uintmax_t maxBytes) const
{
    // The limit comes from the caller because the result does not keep the limit it was read with.
    switch (status) {
    case ReadStatus::Read:
        return "was read";
    case ReadStatus::Missing:
        return "is missing";
    case ReadStatus::NotRegularFile:
        return "is not a regular file";
    case ReadStatus::TooLarge:
        return "holds more than " + std::to_string(maxBytes) + " bytes";
    case ReadStatus::Unreadable:
        // Unreadable shares the closing return with any value outside the listed cases.
        break;
    }
    return "cannot be read";
}

} // namespace quorvane
