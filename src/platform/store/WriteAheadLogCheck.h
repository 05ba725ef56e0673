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
// Each store the game opens gets an identity once (random bytes in a table
// of its own, in the file itself before any log holds it); copies and
// restores of the store keep it, and two stores grown from the same seed
// differ. The game marks each log it starts from inside, with its first
// commits (a checksum of the identity, the log's salts and the state it was
// started on, in the identity's row), then records the salts and that
// state beside the store, before the log holds anything else. The row names
// states by tokens: the salts of the log that wrote it, and the token the
// row held when that log began, its base.
//
// The game wrote the log to this store, whatever else says, when SQLite's
// index of it (the shared-memory file, which a kill or a failed close
// leaves in place) names it: same salts, and the checksum of its last
// committed frame, which chains over the header and every frame before it
// (only the connections writing that very log keep an index in step with
// it); or when its salts are the ones recorded. That spares the trial, not
// the state: the log is the store's only when its base is the file's token
// (or the file holds the log's own, copied in by a checkpoint cut short),
// since an older file put at the store's name after a kill would take the
// log's pages in among its own. The record names the base; a log the index
// alone names, or a record of an earlier game, is tried for it. Any other
// log is tried, and is foreign when its applied frames carry another
// store's identity, even when it would leave a sound store, and when its
// mark names a base that is not the file's token (as above): copies of one
// folder share the identity, and the log of a copy would undo what this
// file did since. With a record of another log, the log is the store's
// only when its frames also carry its mark for this store (the record was
// an older one put back by another program); otherwise it is another copy
// of the same store gone its own way. A record that is missing or fails its
// checksum (altered by another program) says nothing: the trial alone
// decides. A row of an earlier game has no tokens: its logs are judged
// without a base. A store of an earlier game has no identity; its logs
// carry the store's application id set to a checksum of their salts as
// their mark.
//
// A log longer than any the game writes to the store (maxLogBytes) is
// foreign without a trial: it is neither copied nor applied.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/store/SqliteDatabase.h"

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

    // Judges the log beside `store`, trying it on a copy in `workFolder`.
    // A log the game marked that was started on another state of the store
    // than the file holds is foreign to the file; `startedOn` then gets the
    // token of that state (a copy of the store in it may take the log).
    static Verdict check(const std::filesystem::path& store, const std::filesystem::path& workFolder,
                         std::string* reason = nullptr, std::string* startedOn = nullptr);

    // Applies the log beside `store` to a copy of `copy` made at `result`,
    // left there as one whole file (Belongs) when it is intact, at least as
    // long as `copy`, of its identity, and marked by the log as started on
    // the state `copy` holds; otherwise nothing is left there: Foreign, or
    // Undecided when the copy could not be made (a full disk is reported).
    // `copy` and the log are only read, and nothing is made beside `copy`.
    static Verdict applyToCopy(const std::filesystem::path& store, const std::filesystem::path& copy,
                               const std::filesystem::path& result, std::string* reason = nullptr);
    // The token of the state `file` holds alone (read immutable); empty when
    // its row has none or it cannot be read.
    static std::string tokenOf(const std::filesystem::path& file);

    // Empties the log (checkpointing it into the file) and records the salts
    // of the next one beside `store` and marks it, and again each time the
    // connection starts a log (which must be the store's, in log mode).
    static void recordOwnership(SqliteDatabase& database, const std::filesystem::path& store);

    // The game checkpoints its log at SqliteDatabase::kAutoCheckpointFrames,
    // so its log holds that many frames and the last transaction's, which
    // writes each page of the store it leaves once (twice the store's pages
    // allow a transaction that doubles it). Past that, this much room: 16,000
    // frames of 4 KiB pages (66 MB), far more than any save of the game
    // writes at once, and small enough to copy for a trial in well under a
    // second.
    static constexpr std::uintmax_t kMaxLogFramesBeyondStore = 16 * SqliteDatabase::kAutoCheckpointFrames;
    // The most bytes a log of `store` holds, for its page size and length.
    static std::uintmax_t maxLogBytes(const std::filesystem::path& store);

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
    struct Record {
        std::string salts;
        // The token of the state the log was started on; none in a record
        // of an earlier game or of a log whose mark names none.
        std::optional<std::string> base;
    };
    // Without a base, the record has the earlier form.
    static bool writeRecord(const std::filesystem::path& store, const std::string& salts, const std::string& base);
    // Nullopt when there is no record or it was altered.
    static std::optional<Record> readRecord(const std::filesystem::path& store);
    static bool isHeldByAnotherProcess(const std::filesystem::path& sharedMemory);
};

} // namespace quorvane
