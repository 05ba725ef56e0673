/*
 * Writes a finished copy of a store file at a target name without leaving a half-written file
 * there. Each copy is built at the target's name plus kPartialSuffix, then finish runs the
 * optional BeforeRename callback, flushes the copy, renames it over the target and flushes the
 * folder. write copies through SQLite's online backup, from an open connection or from a file it
 * opens read-only; copyBytes copies the raw bytes. removeScratch clears the partial file and its
 * side files before each attempt and after a failed finish. isIntact, rowCount and userVersion
 * open a file immutable, so reading it leaves nothing beside it.
 */
#include "platform/store/StoreFileCopy.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "platform/foundation/DiskSpace.h"
#include "platform/foundation/RegularFile.h"
#include "platform/store/ErrorOut.h"
#include "platform/store/SqliteDatabase.h"

namespace quorvane {

namespace fs = std::filesystem;

bool StoreFileCopy::flush(const fs::path& path, bool folder, std::string* error)
{
    // A folder can only be opened for reading; flushing it makes a rename in it durable.
    const int descriptor = ::open(path.c_str(), folder ? (O_RDONLY | O_DIRECTORY) : O_RDWR);
    if (descriptor < 0) {
        setError(error, "could not open " + path.string() + " to flush it: " + std::strerror(errno));
        return false;
    }
    const bool flushed = ::fsync(descriptor) == 0;
    if (!flushed) {
        setError(error, "could not flush " + path.string() + ": " + std::strerror(errno));
    }
    ::close(descriptor);
    return flushed;
}

void StoreFileCopy::removeScratch(const fs::path& partial)
{
    std::error_code failure;
    // Errors are ignored: a missing file is the usual case.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        fs::remove(partial.string() + suffix, failure);
    }
}

bool StoreFileCopy::finish(const fs::path& partial, const fs::path& target, std::string* error,
                           const BeforeRename& beforeRename)
{
    std::error_code failure;
    // Order: the callback sees the finished copy first, then the copy is flushed before the
    // rename, so the target never names bytes still in memory.
    if ((!beforeRename || beforeRename(partial, error)) && flush(partial, false, error)) {
        fs::rename(partial, target, failure);
        if (!failure) {
            // A rename not yet on the disk could still come back as the old
            // copy after a power cut; that is a copy, never half of one.
            flush(target.parent_path().empty() ? fs::path(".") : target.parent_path(), true, nullptr);
            return true;
        }
        setError(error, "could not rename " + partial.string() + " to " + target.string() + ": " + failure.message());
    }
    removeScratch(partial);
    return false;
}

bool StoreFileCopy::write(SqliteDatabase& source, const fs::path& target, std::string* error,
                          const BeforeRename& beforeRename)
{
    // Example: a target "save.db" gets its copy built at "save.db" plus kPartialSuffix.
    const fs::path partial = target.string() + kPartialSuffix;
    std::error_code failure;
    // A leftover of an interrupted copy is stale: the copy starts afresh.
    removeScratch(partial);
    if (!source.copyTo(partial, error)) {
        fs::remove(partial, failure);
        return false;
    }
    return finish(partial, target, error, beforeRename);
}

bool StoreFileCopy::write(const fs::path& source, const fs::path& target, std::string* error,
                          const BeforeRename& beforeRename)
{
    // Opened read-only, not immutable, so a log that has not been checkpointed is read too.
    auto database = SqliteDatabase::open(source, SqliteDatabase::OpenMode::ReadOnly, error);
    return database && write(*database, target, error, beforeRename);
}

bool StoreFileCopy::copyBytes(const fs::path& source, const fs::path& target, std::string* error,
                              const BeforeRename& beforeRename)
{
    const fs::path partial = target.string() + kPartialSuffix;
    std::error_code failure;
    // Made afresh, never through what stands at the name: a link there
    // would take the bytes outside, and the rename would then put the link
    // in the target's place. A journal left beside an earlier one would be
    // played into this one.
    removeScratch(partial);
    const int from = RegularFile::openForReading(source);
    // O_EXCL fails if anything has reappeared at the name since removeScratch, rather than writing
    // through it.
    const int to = from < 0 ? -1 : RegularFile::openForWriting(partial, O_WRONLY | O_CREAT | O_EXCL, 0644);
    // errno is taken at once, so later calls cannot change the reason given for a failed open.
    const int openError = errno;
    bool copied = from >= 0 && to >= 0;
    std::string reason = copied ? std::string() : std::strerror(openError);
    // A nonzero value fails the copy before any byte is written, and is handled below like a real
    // write error.
    int writeError = copied ? DiskSpace::injectedWriteError(partial) : 0;
    if (writeError != 0) {
        copied = false;
        reason = std::strerror(writeError);
    }
    char buffer[kCopyStepBytes];
    while (copied) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // 0 is the end of the file and a success; a negative result other than EINTR is a read
        // error.
        if (got <= 0) {
            copied = got == 0;
            reason = copied ? std::string() : std::strerror(errno);
            break;
        }
        // Writes may be partial: with 10 bytes read, a write taking 6 leaves `done` at 6 and the
        // next write is given the last 4. A write of 0 counts as a failure.
        for (ssize_t done = 0; copied && done < got;) {
            const ssize_t wrote = ::write(to, buffer + done, static_cast<std::size_t>(got - done));
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            copied = wrote > 0;
            writeError = copied ? 0 : errno;
            reason = copied ? std::string() : std::strerror(errno);
            done += copied ? wrote : 0;
        }
    }
    // Both descriptors are closed whether or not the copy succeeded.
    for (const int descriptor : {from, to}) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
    if (!copied) {
        setError(error, "could not copy " + source.string() + " to " + partial.string() + ": " + reason);
        // The partial file is removed only if it was created here.
        if (to >= 0) {
            fs::remove(partial, failure);
        }
        // The person is told the disk is full, not that the copy is gone.
        if (DiskSpace::isFullDiskError(writeError)) {
            const std::uintmax_t bytes = fs::file_size(source, failure);
            // If the source's size cannot be read, 0 bytes are reported.
            DiskSpace::reportFull(target, failure ? 0 : bytes);
        }
        return false;
    }
    return finish(partial, target, error, beforeRename);
}

bool StoreFileCopy::isIntact(const fs::path& path, std::string* error)
{
    auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::Immutable, error);
    if (!database) {
        return false;
    }
    // quick_check(1) gives a first row of "ok", or the first problem it finds; that text becomes
    // the error.
    SqliteStatement statement = database->prepare("PRAGMA quick_check(1)", error);
    if (statement.step() != SqliteStatement::StepResult::Row) {
        setError(error, database->errorMessage());
        return false;
    }
    // A NULL verdict becomes "", which is not "ok", so the file counts as damaged.
    const std::string verdict = statement.columnText(0).value_or("");
    if (verdict != "ok") {
        setError(error, verdict);
        return false;
    }
    return true;
}

std::optional<std::int64_t> StoreFileCopy::rowCount(const fs::path& path, const std::string& table)
{
    auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::Immutable);
    if (!database) {
        return std::nullopt;
    }
    // The name comes from the caller's model, never from the file; quoted
    // all the same.
    SqliteStatement statement = database->prepare("SELECT count(*) FROM \"" + table + "\"");
    if (!statement.isValid() || statement.step() != SqliteStatement::StepResult::Row) {
        return std::nullopt;
    }
    return statement.columnInteger(0);
}

std::optional<int> StoreFileCopy::userVersion(const fs::path& path)
{
    auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::Immutable);
    // nullopt when the file cannot be opened or its version cannot be read.
    return database ? database->userVersion() : std::nullopt;
}

} // namespace quorvane
