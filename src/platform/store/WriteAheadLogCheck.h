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
// The log is the store's own, whatever else says, when SQLite's index of it
// (the shared-memory file, which a kill or a failed close leaves in place)
// names it: same salts, and the checksum of its last committed frame, which
// chains over the header and every frame before it. Only the connections
// writing that very log keep an index in step with it.
//
// Without the index, a record beside the store tells: the game marks each
// log it starts from inside, with its first commits (the store's application
// id set to a checksum of the log's salts), then writes the salts there,
// before the log holds anything else. A log whose salts are the ones
// recorded is the store's. One whose salts are not is tried: it is the
// store's only when the trial passes and its frames carry its own mark (the
// record was an older one put back by another program); otherwise it is
// foreign even when it would leave a sound store (another copy of the same
// store gone its own way). A record that is missing or fails its checksum
// (altered by another program) says nothing: the trial alone decides.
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

    // Empties the log (checkpointing it into the file) and records the salts
    // of the next one beside `store` and marks it, and again each time the
    // connection starts a log (which must be the store's, in log mode).
    static void recordOwnership(SqliteDatabase& database, const std::filesystem::path& store);

    static std::filesystem::path logPath(const std::filesystem::path& store);
    // The record of the salts of the log the game last wrote.
    static std::filesystem::path ownerPath(const std::filesystem::path& store);
    static std::filesystem::path sharedMemoryPath(const std::filesystem::path& store);

private:
    static bool hasValidHeader(const std::filesystem::path& log);
    // The salts of a log with a valid header, as their eight bytes.
    static std::optional<std::string> saltsOf(const std::filesystem::path& log);
    // Whether SQLite's index beside `store` describes this very log.
    static bool isIndexed(const std::filesystem::path& store, const std::string& salts);
    static bool writeRecord(const std::filesystem::path& store, const std::string& salts);
    // The recorded salts; nullopt when there is no record or it was altered.
    static std::optional<std::string> readRecord(const std::filesystem::path& store);
    static bool isHeldByAnotherProcess(const std::filesystem::path& sharedMemory);
};

} // namespace quorvane
