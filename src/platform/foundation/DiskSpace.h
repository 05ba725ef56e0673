#pragma once
// What the game knows of the space left on the disk of its data folder: the
// free bytes there, whether a failed write ran out of space, and the one
// report of a full disk that the start-up turns into an alert for the child
// (told once, until space returns) and a log line for the parent (which
// folder, how much it needs). Optional files (the PNG copies of the art) ask
// first and leave the store its reserve. Shared by every thread; tests
// replace the free-space probe and inject write failures.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quorvane {

class DiskSpace {
public:
    // Kept free for the store, so a round's answers and its end still fit
    // when optional files would otherwise fill the disk.
    static constexpr std::uintmax_t kStoreReserveBytes = 8u * 1024u * 1024u;

    using FreeSpaceProbe = std::function<std::optional<std::uintmax_t>(const std::filesystem::path& folder)>;
    using FullDiskListener = std::function<void(const std::filesystem::path& folder)>;
    // The error number a write to `path` fails with in a test; 0 for none.
    using WriteFault = std::function<int(const std::filesystem::path& path)>;

    // Free bytes for this user on the disk of `folder` (or its nearest
    // existing parent); nullopt when the system cannot tell.
    static std::optional<std::uintmax_t> freeBytes(const std::filesystem::path& folder);
    // Whether `bytes` more can be written into `folder` and still leave the
    // store's reserve free. True when the free space is unknown.
    static bool leavesReserve(const std::filesystem::path& folder, std::uintmax_t bytes);

    // Room held for the store in a file of its own beside it, taken while
    // the disk has room and given back a step at a time to a save that
    // finds the disk full: the answers then reach the store, and survive an
    // exit or a kill, instead of waiting in memory. A megabyte holds the log
    // frames of some sixty answers.
    static constexpr std::uintmax_t kSaveRoomBytes = 1u << 20;
    static constexpr std::uintmax_t kSaveRoomStepBytes = 64u << 10;
    // Grows `file` to `bytes` of allocated room when the disk keeps as much
    // again free afterwards. Whether it now holds them all.
    static bool holdRoom(const std::filesystem::path& file, std::uintmax_t bytes);
    // Gives back up to `bytes` of the room `file` holds when the disk has
    // less than kSaveRoomBytes free (a store full for another cause keeps
    // its room). The bytes given back.
    static std::uintmax_t releaseRoom(const std::filesystem::path& file, std::uintmax_t bytes);
    // ENOSPC and EDQUOT: the disk, or this user's share of it, is full.
    static bool isFullDiskError(int error);
    // The error as the log says it: a full disk is named so, never as an
    // input/output error.
    static std::string describeError(int error);

    // Writing `neededBytes` to `file` failed for want of space. The first
    // such report while no other file waits is logged with the folder, its
    // free space and what it needs, and the listener hears of it then too.
    static void reportFull(const std::filesystem::path& file, std::uintmax_t neededBytes);
    // A write to `file` succeeded. When it was the last file waiting for
    // space, space has returned (logged) and the next full disk is told
    // again. A small file written beside a store that still cannot grow
    // does not count: the child would be told at every answer.
    static void reportWritten(const std::filesystem::path& file);
    static bool isFull();
    static void setFullDiskListener(FullDiskListener listener);

    static void setFreeSpaceProbeForTesting(FreeSpaceProbe probe);
    static void setWriteFaultForTesting(WriteFault fault);
    // The injected error for a write to `path`, 0 when none (always 0 outside tests).
    static int injectedWriteError(const std::filesystem::path& path);
    // No probe, no fault, no listener, not full.
    static void resetForTesting();
};

} // namespace quorvane
