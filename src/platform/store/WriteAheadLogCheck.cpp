#include "platform/store/WriteAheadLogCheck.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include "platform/store/SqliteDatabase.h"
#include "platform/store/StoreFileCopy.h"

namespace quorvane {

namespace fs = std::filesystem;

namespace {
// The log header: magic, format version, page size, checkpoint sequence,
// two salts, two checksums, each four bytes big-endian.
constexpr std::size_t kLogHeaderSize = 32;
constexpr std::uint32_t kLogMagicLittleEndian = 0x377f0682;
constexpr std::uint32_t kLogMagicBigEndian = 0x377f0683;
constexpr std::uint32_t kLogFormatVersion = 3007000;
// Every connection to a log-mode file holds a shared lock on this byte of
// the shared-memory file for as long as it is open.
constexpr off_t kSharedMemoryOpenLockByte = 128;
constexpr std::size_t kSaltsOffset = 16;
constexpr std::size_t kSaltsSize = 8;

std::uint32_t bigEndian32(const unsigned char* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8)
        | std::uint32_t{bytes[3]};
}

// The header's checksum over its first 24 bytes, as SQLite computes it.
std::pair<std::uint32_t, std::uint32_t> headerChecksum(const unsigned char* header, bool bigEndianWords)
{
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;
    for (std::size_t i = 0; i < 24; i += 8) {
        const auto word = [&](std::size_t at) {
            return bigEndianWords ? bigEndian32(header + at)
                                  : (std::uint32_t{header[at + 3]} << 24) | (std::uint32_t{header[at + 2]} << 16)
                    | (std::uint32_t{header[at + 1]} << 8) | std::uint32_t{header[at]};
        };
        s1 += word(i) + s2;
        s2 += word(i + 4) + s1;
    }
    return {s1, s2};
}

std::optional<std::int64_t> pageCount(SqliteDatabase& database)
{
    SqliteStatement statement = database.prepare("PRAGMA page_count");
    if (statement.step() != SqliteStatement::StepResult::Row) {
        return std::nullopt;
    }
    return statement.columnInteger(0);
}

// The full check, indexes against their tables too: pages of another copy
// of the same store can form sound trees whose indexes no longer match.
bool integrityCheckPasses(SqliteDatabase& database)
{
    SqliteStatement statement = database.prepare("PRAGMA integrity_check(1)");
    return statement.step() == SqliteStatement::StepResult::Row && statement.columnText(0).value_or("") == "ok";
}

void setReason(std::string* reason, const std::string& text)
{
    if (reason) {
        *reason = text;
    }
}

void removeCopies(const fs::path& copy)
{
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::remove(copy.string() + suffix, ignored);
    }
}
} // namespace

fs::path WriteAheadLogCheck::logPath(const fs::path& store)
{
    return store.string() + "-wal";
}

fs::path WriteAheadLogCheck::sharedMemoryPath(const fs::path& store)
{
    return store.string() + "-shm";
}

fs::path WriteAheadLogCheck::ownerPath(const fs::path& store)
{
    return store.parent_path() / ("." + store.filename().string() + "-wal.owner");
}

std::optional<std::string> WriteAheadLogCheck::saltsOf(const fs::path& log)
{
    if (!hasValidHeader(log)) {
        return std::nullopt;
    }
    std::ifstream in(log, std::ios::binary);
    std::string salts(kSaltsSize, '\0');
    in.seekg(static_cast<std::streamoff>(kSaltsOffset));
    if (!in.read(salts.data(), static_cast<std::streamsize>(salts.size()))) {
        return std::nullopt;
    }
    return salts;
}

void WriteAheadLogCheck::recordOwnership(SqliteDatabase& database, const fs::path& store)
{
    database.setCommitHook([store, recorded = std::string()](int) mutable {
        const auto salts = saltsOf(logPath(store));
        if (!salts || *salts == recorded) {
            return;
        }
        // Written through a rename, so a reader finds the old salts or the
        // new ones, never half. A record lost with a crash makes the next
        // start judge the log by trying it, as for a store without one.
        const fs::path owner = ownerPath(store);
        const fs::path partial = owner.string() + ".partial";
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out.write(salts->data(), static_cast<std::streamsize>(salts->size()));
            if (!out) {
                return;
            }
        }
        std::error_code error;
        fs::rename(partial, owner, error);
        if (!error) {
            recorded = *salts;
        }
    });
}

bool WriteAheadLogCheck::hasValidHeader(const fs::path& log)
{
    std::ifstream in(log, std::ios::binary);
    std::array<unsigned char, kLogHeaderSize> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
        return false;
    }
    const std::uint32_t magic = bigEndian32(header.data());
    if ((magic != kLogMagicLittleEndian && magic != kLogMagicBigEndian)
        || bigEndian32(header.data() + 4) != kLogFormatVersion) {
        return false;
    }
    const auto [s1, s2] = headerChecksum(header.data(), magic == kLogMagicBigEndian);
    return s1 == bigEndian32(header.data() + 24) && s2 == bigEndian32(header.data() + 28);
}

bool WriteAheadLogCheck::isHeldByAnotherProcess(const fs::path& sharedMemory)
{
    const int descriptor = ::open(sharedMemory.c_str(), O_RDONLY);
    if (descriptor < 0) {
        return false;
    }
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = kSharedMemoryOpenLockByte;
    probe.l_len = 1;
    const bool held = ::fcntl(descriptor, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(descriptor);
    return held;
}

WriteAheadLogCheck::Verdict WriteAheadLogCheck::check(const fs::path& store, const fs::path& workFolder,
                                                      std::string* reason)
{
    const fs::path log = logPath(store);
    std::error_code error;
    if (!fs::is_regular_file(log, error) || fs::file_size(log, error) == 0 || error || !hasValidHeader(log)) {
        // SQLite ignores a log without a valid header and writes a new one.
        return Verdict::NoLog;
    }
    if (isHeldByAnotherProcess(sharedMemoryPath(store))) {
        setReason(reason, "another program has the store open");
        return Verdict::InUse;
    }
    {
        std::ifstream in(ownerPath(store), std::ios::binary);
        std::string recorded(kSaltsSize, '\0');
        if (in.read(recorded.data(), static_cast<std::streamsize>(recorded.size()))) {
            if (saltsOf(log) == recorded) {
                return Verdict::Belongs;
            }
            setReason(reason, "its salts are not those of the log the game last wrote to this store");
            return Verdict::Foreign;
        }
    }

    // The file alone is read in place, immutable: SQLite then neither looks
    // at the log nor writes anything beside the file.
    std::string failure;
    std::optional<std::int64_t> pagesAlone;
    {
        auto database = SqliteDatabase::open(store, SqliteDatabase::OpenMode::Immutable, &failure);
        if (database && integrityCheckPasses(*database)) {
            pagesAlone = pageCount(*database);
        }
    }
    if (!pagesAlone) {
        setReason(reason, "the store alone cannot be read");
        return Verdict::Undecided;
    }
    // The file with the log applied, as a copy.
    const fs::path withLog = workFolder / ("." + store.filename().string() + ".check-log");
    removeCopies(withLog);
    if (!StoreFileCopy::copyBytes(store, withLog, &failure)
        || !StoreFileCopy::copyBytes(log, logPath(withLog), &failure)) {
        removeCopies(withLog);
        setReason(reason, failure);
        return Verdict::Undecided;
    }
    Verdict verdict = Verdict::Foreign;
    {
        auto database = SqliteDatabase::open(withLog, SqliteDatabase::OpenMode::ReadWrite, &failure);
        const auto pagesWithLog = database ? pageCount(*database) : std::nullopt;
        if (!database || !pagesWithLog) {
            setReason(reason,
                      "the store with the log cannot be read: " + (database ? database->errorMessage() : failure));
        } else if (!integrityCheckPasses(*database)) {
            setReason(reason, "the log would damage the store");
        } else if (*pagesWithLog < *pagesAlone) {
            setReason(reason,
                      "the log would cut the store from " + std::to_string(*pagesAlone) + " to "
                          + std::to_string(*pagesWithLog) + " pages");
        } else {
            verdict = Verdict::Belongs;
        }
    }
    removeCopies(withLog);
    return verdict;
}

} // namespace quorvane
