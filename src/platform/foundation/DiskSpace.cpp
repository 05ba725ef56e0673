/*
 * Tracks free space on the data folder's disk and the set of files waiting on a full disk, all in
 * one process-wide State guarded by one mutex. freeBytes asks a test probe when one is set,
 * otherwise statvfs. leavesReserve and holdRoom build on freeBytes, and holdRoom and releaseRoom
 * grow and shrink a reserve file. reportFull adds a file to the waiting set and notifies only when
 * the set was empty; reportWritten removes it and logs recovery when the set empties. Callbacks
 * are copied under the lock and called after it is released.
 */
#include "platform/foundation/DiskSpace.h"

#include "platform/foundation/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

namespace quorvane {

namespace fs = std::filesystem;

namespace {
struct State {
    std::mutex mutex;
    DiskSpace::FreeSpaceProbe probe;
    DiskSpace::WriteFault fault;
    DiskSpace::FullDiskListener listener;
    // Files whose last write failed for want of space.
    std::set<fs::path> waiting;
};

State& state()
{
    static State instance;
    return instance;
}

std::optional<std::uintmax_t> systemFreeBytes(const fs::path& folder)
{
    // The folder may not exist yet (a first launch): its disk is its parent's.
    std::error_code error;
    fs::path existing = folder;
    // Climbs parent by parent to the first path that exists. A relative path can climb to an empty
    // path, which gives nullopt. A root that parent_path returns unchanged ends the climb.
    while (!existing.empty() && !fs::exists(existing, error)) {
        const fs::path parent = existing.parent_path();
        if (parent == existing) {
            break;
        }
        existing = parent;
    }
    struct statvfs info {};
    if (existing.empty() || ::statvfs(existing.c_str(), &info) != 0) {
        return std::nullopt;
    }
    // f_bavail counts blocks free to unprivileged users and f_frsize is their size: 1000 blocks of
    // 4096 bytes give 4,096,000 bytes.
    return static_cast<std::uintmax_t>(info.f_bavail) * info.f_frsize;
}

// The room a file holds; none when it is missing or not a regular file.
std::uintmax_t heldBytes(const fs::path& file)
{
    struct stat info {};
    // lstat does not follow links, so a symbolic link, like a missing file, counts as holding
    // nothing.
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return 0;
    }
    return static_cast<std::uintmax_t>(info.st_size);
}
} // namespace

std::optional<std::uintmax_t> DiskSpace::freeBytes(const fs::path& folder)
{
    FreeSpaceProbe probe;
    {
        // The probe is copied under the lock and called outside it, so a probe that calls back
        // into DiskSpace does not wait on the lock.
        std::lock_guard lock(state().mutex);
        probe = state().probe;
    }
    return probe ? probe(folder) : systemFreeBytes(folder);
}

bool DiskSpace::leavesReserve(const fs::path& folder, std::uintmax_t bytes)
{
    const std::optional<std::uintmax_t> free = freeBytes(folder);
    // Unknown free space answers yes. Example: 10 MB free and 1 MB to write needs 1 + 8 = 9 MB, so
    // true; 9.5 MB free with 2 MB to write needs 10 MB, so false.
    return !free || *free >= bytes + kStoreReserveBytes;
}

bool DiskSpace::holdRoom(const fs::path& file, std::uintmax_t bytes)
{
    const std::uintmax_t held = heldBytes(file);
    // Only the file's length is compared here, not its allocated blocks.
    if (held >= bytes) {
        return true;
    }
    const std::optional<std::uintmax_t> free = freeBytes(file.parent_path());
    // Only the missing part must fit, and twice over: holding 1 MB with 256 KB already held needs
    // 768 KB more, so at least 1.5 MB free. Unknown free space refuses here, unlike leavesReserve,
    // and an injected test fault refuses before the file is touched.
    if (!free || *free < 2 * (bytes - held) || injectedWriteError(file) != 0) {
        return false;
    }
    // Created with owner-only permissions when missing. An existing file keeps its content, since
    // the file is not truncated on open.
    const int descriptor = RegularFile::openForWriting(file, O_WRONLY | O_CREAT, 0600);
    if (descriptor < 0) {
        return false;
    }
    // Allocated, not a sparse length: the blocks must be there to give back.
    const int result = ::posix_fallocate(descriptor, 0, static_cast<off_t>(bytes));
    ::close(descriptor);
    // posix_fallocate returns the error number instead of setting errno, which is why the result
    // itself goes to describeError.
    if (result != 0) {
        spdlog::warn("No room could be held for the store in {}: {}", file.string(), describeError(result));
        return false;
    }
    return true;
}

std::uintmax_t DiskSpace::releaseRoom(const fs::path& file, std::uintmax_t bytes)
{
    const std::uintmax_t held = heldBytes(file);
    const std::optional<std::uintmax_t> free = freeBytes(file.parent_path());
    // Nothing is given back when nothing is held, or when free space is known to be at least
    // kSaveRoomBytes, because the failure then has another cause. Unknown free space does let room
    // go.
    if (held == 0 || (free && *free >= kSaveRoomBytes)) {
        return 0;
    }
    // Example: 1 MB held and 64 KB asked keeps 960 KB and returns 64 KB. Asking for more than is
    // held shrinks the file to length 0.
    const std::uintmax_t kept = held > bytes ? held - bytes : 0;
    const int descriptor = RegularFile::openForWriting(file, O_WRONLY);
    if (descriptor < 0) {
        return 0;
    }
    // Shrinking frees the blocks beyond `kept` but leaves the file in place, so holdRoom can grow
    // it again later.
    const int result = ::ftruncate(descriptor, static_cast<off_t>(kept));
    ::close(descriptor);
    if (result != 0) {
        return 0;
    }
    spdlog::warn("The disk of the folder {} is full: {} bytes of the room held for the store are given to it, {} "
                 "left",
                 file.parent_path().string(), held - kept, kept);
    return held - kept;
}

bool DiskSpace::isFullDiskError(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

std::string DiskSpace::describeError(int error)
{
    if (error == ENOSPC) {
        return "the disk is full";
    }
    if (error == EDQUOT) {
        return "the disk quota is used up";
    }
    // Any other error takes the system's wording.
    return std::strerror(error);
}

void DiskSpace::reportFull(const fs::path& file, std::uintmax_t neededBytes)
{
    FullDiskListener listener;
    {
        std::lock_guard lock(state().mutex);
        // `told` means another file already waits, so the full disk was already reported. The file
        // is still added, so its own later success must be seen before space counts as back. A
        // repeated report for the only waiting file is silent too.
        const bool told = !state().waiting.empty();
        state().waiting.insert(file);
        if (told) {
            return;
        }
        listener = state().listener;
    }
    const fs::path folder = file.parent_path();
    const std::optional<std::uintmax_t> free = freeBytes(folder);
    // The write that failed must fit; the reserve is what keeps the rest of
    // a round, and the art's copies, from running into the same wall.
    const std::uintmax_t missing = free && *free < neededBytes ? neededBytes - *free : neededBytes;
    // The advised megabytes round up the need plus the reserve: 1000 bytes needed gives (1000 +
    // 8388608 + 1048575) >> 20 = 9.
    spdlog::error("The disk of the folder {} is full ({} bytes free): progress cannot be saved until at least {} "
                  "bytes are freed there ({} MB or more keeps the rest of the play from filling it again); nothing "
                  "saved so far is lost, and what waits is saved once space returns",
                  folder.string(), free ? std::to_string(*free) : std::string("unknown"), missing,
                  (neededBytes + kStoreReserveBytes + (1u << 20) - 1) >> 20);
    // The listener runs outside the lock, with the folder rather than the file.
    if (listener) {
        listener(folder);
    }
}

void DiskSpace::reportWritten(const fs::path& file)
{
    {
        std::lock_guard lock(state().mutex);
        // Returns quietly when the file was not waiting, as for a normal write, or when other
        // files still wait. Only the write that empties the set logs recovery and arms the next
        // reportFull.
        if (state().waiting.erase(file) == 0 || !state().waiting.empty()) {
            return;
        }
    }
    spdlog::info("The disk of the folder {} has space again; progress is saved", file.parent_path().string());
}

bool DiskSpace::isFull()
{
    std::lock_guard lock(state().mutex);
    // True while any file waits for space.
    return !state().waiting.empty();
}

void DiskSpace::setFullDiskListener(FullDiskListener listener)
{
    std::lock_guard lock(state().mutex);
    state().listener = std::move(listener);
}

void DiskSpace::setFreeSpaceProbeForTesting(FreeSpaceProbe probe)
{
    std::lock_guard lock(state().mutex);
    state().probe = std::move(probe);
}

void DiskSpace::setWriteFaultForTesting(WriteFault fault)
{
    std::lock_guard lock(state().mutex);
    state().fault = std::move(fault);
}

int DiskSpace::injectedWriteError(const fs::path& path)
{
    WriteFault fault;
    {
        std::lock_guard lock(state().mutex);
        fault = state().fault;
    }
    // Zero when no fault is set, as outside tests.
    return fault ? fault(path) : 0;
}

void DiskSpace::resetForTesting()
{
    // Clears the waiting set as well, so the next reportFull in a test logs and notifies again.
    std::lock_guard lock(state().mutex);
    state().probe = nullptr;
    state().fault = nullptr;
    state().listener = nullptr;
    state().waiting.clear();
}

} // namespace quorvane
