#pragma once
// Tells whether the write-ahead log beside a store file belongs to it before
// anything opens the file for writing. SQLite applies whatever log lies
// beside a file on the first write open and checkpoints it in on close: the
// log of another copy of the store would overwrite the file's pages and cut
// it to the other copy's length. The log is tried on a copy of the file and
// judged foreign when the result fails SQLite's quick check or is shorter
// than the file alone (the store never shrinks: it is not vacuumed). Only
// the copies are written; the file, its log and its shared-memory file are
// only read. Stateless.
#include <filesystem>
#include <string>

namespace quorvane {

class WriteAheadLogCheck {
public:
    enum class Verdict {
        // No log, an empty one, or one whose header SQLite would ignore.
        NoLog,
        // Applying the log gives an intact file at least as long.
        Belongs,
        // Applying the log would damage or shrink the file.
        Foreign,
        // Another process has the store open: its log is live, not judged.
        InUse,
        // The file alone cannot be read: there is nothing to judge against.
        Undecided,
    };

    // Judges the log beside `store`, trying it on copies in `workFolder`.
    static Verdict check(const std::filesystem::path& store, const std::filesystem::path& workFolder,
                         std::string* reason = nullptr);

    static std::filesystem::path logPath(const std::filesystem::path& store);
    static std::filesystem::path sharedMemoryPath(const std::filesystem::path& store);

private:
    static bool hasValidHeader(const std::filesystem::path& log);
    static bool isHeldByAnotherProcess(const std::filesystem::path& sharedMemory);
};

} // namespace quorvane
