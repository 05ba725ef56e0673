#pragma once
// Tells whether the write-ahead log beside a store file belongs to it before
// anything opens the file for writing. SQLite applies whatever log lies
// beside a file on the first write open and checkpoints it in on close: the
// log of another copy of the store would overwrite the file's pages and cut
// it to the other copy's length. The log is tried on a copy of the file and
// judged foreign when the result fails SQLite's integrity check or is shorter
// than the file alone (the store never shrinks: it is not vacuumed). Only
// the copies are written; the file, its log and its shared-memory file are
// only read. Stateless.
//
// A connection of the game's records the salts of its log (they change each
// time SQLite starts the log afresh) in a small file beside the store after
// each commit that finds them changed. A log whose salts are not the ones
// recorded was not written by the game to this store: it is foreign even
// when it would leave a sound store (another copy of the same store gone its
// own way). Without a record (a store of an earlier game) the trial decides.
#include <filesystem>
#include <optional>
#include <string>

namespace quorvane {

class SqliteDatabase;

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

    // Judges the log beside `store`, trying it on a copy in `workFolder`.
    static Verdict check(const std::filesystem::path& store, const std::filesystem::path& workFolder,
                         std::string* reason = nullptr);

    // Records the log's salts beside `store` after each commit of the
    // connection (which must be the store's, in log mode).
    static void recordOwnership(SqliteDatabase& database, const std::filesystem::path& store);

    static std::filesystem::path logPath(const std::filesystem::path& store);
    // The record of the salts of the log the game last wrote.
    static std::filesystem::path ownerPath(const std::filesystem::path& store);
    static std::filesystem::path sharedMemoryPath(const std::filesystem::path& store);

private:
    static bool hasValidHeader(const std::filesystem::path& log);
    // The salts of a log with a valid header, as their eight bytes.
    static std::optional<std::string> saltsOf(const std::filesystem::path& log);
    static bool isHeldByAnotherProcess(const std::filesystem::path& sharedMemory);
};

} // namespace quorvane
