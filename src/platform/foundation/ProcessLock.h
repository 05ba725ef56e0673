#pragma once
// A lock on the documents folder held for the life of the process, so a
// second copy of the game started on the same folder finds it taken and
// ends at once instead of sharing the learners' store. An advisory lock
// (flock) on a small file in the folder; the system drops it when the
// process ends, however it ends. main() owns the one lock.
#include <filesystem>
#include <string>

namespace quorvane {

class ProcessLock {
public:
    static constexpr const char* kFileName = "quorvane.lock";

    enum class Result {
        Acquired,
        // Another process holds the lock on this folder.
        HeldElsewhere,
        // The lock file cannot be made or opened (a read-only folder): the
        // game goes on without the lock.
        Unavailable,
    };

    ProcessLock() = default;
    ~ProcessLock();
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;

    // Takes the lock on the folder without waiting. A link or other item
    // that is not a file at the lock's name is set aside first; the line
    // saying so waits in notice() for the log, which opens after the lock.
    Result acquire(const std::filesystem::path& folder);
    void release();
    bool isHeld() const { return descriptor >= 0; }
    const std::string& notice() const { return setAsideNotice; }
    // Whether a lock of this process holds `folder` (by any path to it):
    // only then can no other copy of the game be writing there, so what it
    // left half made may be cleared.
    static bool isHeldOn(const std::filesystem::path& folder);

private:
    int descriptor = -1;
    std::filesystem::path heldFolder;
    std::string setAsideNotice;
};

} // namespace quorvane
