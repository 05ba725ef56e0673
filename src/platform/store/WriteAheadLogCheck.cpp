#include "platform/store/WriteAheadLogCheck.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include "platform/foundation/BigEndian.h"
#include "platform/foundation/DiskSpace.h"
#include "platform/foundation/RegularFile.h"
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
constexpr std::size_t kFrameHeaderSize = 24;
// SQLite's index of the log (the shared-memory file) begins with two equal
// copies of its header, in the machine's byte order: version, unused,
// change counter, flags and page size, last committed frame, pages, that
// frame's two checksums, the salts, and a checksum of the fields before it.
constexpr std::size_t kIndexHeaderSize = 48;
constexpr std::uint32_t kIndexVersion = 3007000;
// The record: a tag, the salts, the token of the state the log was started
// on (its length in a byte, then the text), and a checksum of all of it, so
// a record another program altered is told from one the game wrote.
// Records of earlier games have no base (a tag of their own, the salts and
// the checksum) or are the bare salts.
constexpr char kRecordTag[] = "QVWL";
constexpr char kBasedRecordTag[] = "QVWB";
constexpr std::size_t kRecordTagSize = 4;
constexpr std::size_t kRecordSize = kRecordTagSize + kSaltsSize + 4;
constexpr std::size_t kMaxBaseSize = 255;
constexpr char kMarkTag[] = "QVMK";
// The store's identity: random bytes the game writes once into a table of
// its own, so that two stores grown from the same seed tell their logs apart.
// The row also holds the mark of the log the game last started, that log's
// salts as the token of the state it writes, and the token of the state it
// was started on: copies of one store share the identity but not their
// tokens once either has moved on.
constexpr char kIdentityTable[] = "StoreIdentity";

std::uint32_t nativeWord(const unsigned char* bytes)
{
    std::uint32_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// SQLite's checksum over the first `size` bytes (a multiple of 8) of a header.
std::pair<std::uint32_t, std::uint32_t> headerChecksum(const unsigned char* header, bool bigEndianWords,
                                                       std::size_t size = 24)
{
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;
    for (std::size_t i = 0; i < size; i += 8) {
        const auto word = [&](std::size_t at) {
            return bigEndianWords ? BigEndian::read32(header + at)
                                  : (std::uint32_t{header[at + 3]} << 24) | (std::uint32_t{header[at + 2]} << 16)
                    | (std::uint32_t{header[at + 1]} << 8) | std::uint32_t{header[at]};
        };
        s1 += word(i) + s2;
        s2 += word(i + 4) + s1;
    }
    return {s1, s2};
}

struct IndexHeader {
    std::uint32_t lastFrame = 0;
    std::array<std::uint32_t, 2> frameChecksum{};
    std::string salts;
};

std::optional<IndexHeader> readIndexHeader(const fs::path& sharedMemory)
{
    std::ifstream in(sharedMemory, std::ios::binary);
    std::array<unsigned char, 2 * kIndexHeaderSize> bytes{};
    if (!in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) {
        return std::nullopt;
    }
    const unsigned char* header = bytes.data();
    // Unequal copies: a writer was midway; flag byte 12 says initialised.
    if (std::memcmp(header, header + kIndexHeaderSize, kIndexHeaderSize) != 0 || nativeWord(header) != kIndexVersion
        || header[12] != 1) {
        return std::nullopt;
    }
    const std::uint32_t one = 1;
    const bool bigEndianMachine = *reinterpret_cast<const unsigned char*>(&one) == 0;
    const auto [s1, s2] = headerChecksum(header, bigEndianMachine, 40);
    if (s1 != nativeWord(header + 40) || s2 != nativeWord(header + 44)) {
        return std::nullopt;
    }
    return IndexHeader{nativeWord(header + 16),
                       {nativeWord(header + 24), nativeWord(header + 28)},
                       std::string(reinterpret_cast<const char*>(header + 32), kSaltsSize)};
}

std::uint32_t recordChecksum(std::string_view bytes)
{
    // FNV-1a: enough to tell the game's record from altered bytes.
    std::uint32_t hash = 2166136261u;
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
    }
    return hash;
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

// The mark the game writes into each log it starts, before anything else: a
// checksum of the store's identity, the log's salts and the token of the
// state it was started on, in the identity's row. A log whose applied frames
// carry it was written by the game to this store. Zero is a row no game
// marked. Without a base (an earlier game's row) it is what earlier games
// wrote.
std::int64_t markOf(const std::string& identity, const std::string& salts, const std::string& base = "")
{
    const std::uint32_t mark = recordChecksum(std::string(kMarkTag, kRecordTagSize) + identity + salts + base);
    return mark == 0 ? 1 : mark;
}

std::string hexOf(const std::string& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char byte : bytes) {
        hex.push_back(kDigits[static_cast<unsigned char>(byte) >> 4]);
        hex.push_back(kDigits[static_cast<unsigned char>(byte) & 0xf]);
    }
    return hex;
}

// The mark of a store of an earlier game, which had no identity: the
// store's application id set to a checksum of the log's salts.
std::int32_t applicationIdMarkOf(const std::string& salts)
{
    const std::uint32_t mark = recordChecksum(std::string(kMarkTag, kRecordTagSize) + salts);
    return static_cast<std::int32_t>(mark == 0 ? 1 : mark);
}

struct StoreIdentity {
    std::string identity;
    std::int64_t logMark = 0;
    // Tokens, as hex text; empty when the row has none (a row of an earlier
    // game).
    std::string token;
    std::string base;
    // Whether the row has the tokens' columns at all.
    bool hasTokens = false;
};

std::optional<StoreIdentity> identityOf(SqliteDatabase& database)
{
    const std::string from = std::string(" FROM ") + kIdentityTable + " LIMIT 1";
    SqliteStatement statement = database.prepare("SELECT hex(identity), logMark, logToken, baseToken" + from);
    const bool hasTokens = statement.isValid();
    if (!hasTokens) {
        statement = database.prepare("SELECT hex(identity), logMark" + from);
    }
    if (!statement.isValid() || statement.step() != SqliteStatement::StepResult::Row) {
        return std::nullopt;
    }
    const std::string identity = statement.columnText(0).value_or("");
    if (identity.empty()) {
        return std::nullopt;
    }
    StoreIdentity row{identity, statement.columnInteger(1), "", "", hasTokens};
    if (hasTokens) {
        row.token = statement.columnText(2).value_or("");
        row.base = statement.columnText(3).value_or("");
    }
    return row;
}

// The row of the file alone, read in place, immutable: SQLite then neither
// looks at the log nor writes anything beside the file.
std::optional<StoreIdentity> identityAloneOf(const fs::path& file)
{
    auto database = SqliteDatabase::open(file, SqliteDatabase::OpenMode::Immutable);
    return database ? identityOf(*database) : std::nullopt;
}

// Whether a log started on `base` follows another state than the one the
// file alone holds. A file holding the log's own token is a checkpoint cut
// short, which copied the log's first frames in; a row without tokens (an
// earlier game's) names no state.
bool startedOnAnotherState(const StoreIdentity& alone, const std::string& base, const std::string& salts)
{
    return !base.empty() && !alone.token.empty() && base != alone.token && alone.token != hexOf(salts);
}

constexpr char kAnotherState[] = "it was started on another state of the store";

std::optional<std::int32_t> applicationId(SqliteDatabase& database)
{
    SqliteStatement statement = database.prepare("PRAGMA application_id");
    if (statement.step() != SqliteStatement::StepResult::Row) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(statement.columnInteger(0));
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

bool WriteAheadLogCheck::isIndexed(const fs::path& store, const std::string& salts)
{
    const auto index = readIndexHeader(sharedMemoryPath(store));
    if (!index || index->salts != salts || index->lastFrame == 0) {
        return false;
    }
    std::ifstream in(logPath(store), std::ios::binary);
    std::array<unsigned char, kLogHeaderSize> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
        return false;
    }
    const std::uint64_t pageSize = BigEndian::read32(header.data() + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        return false;
    }
    const std::uint64_t offset = kLogHeaderSize + (index->lastFrame - 1) * (pageSize + kFrameHeaderSize);
    std::array<unsigned char, kFrameHeaderSize> frame{};
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in.read(reinterpret_cast<char*>(frame.data()), frame.size())) {
        return false;
    }
    return std::memcmp(frame.data() + 8, salts.data(), kSaltsSize) == 0
        && BigEndian::read32(frame.data() + 16) == index->frameChecksum[0]
        && BigEndian::read32(frame.data() + 20) == index->frameChecksum[1];
}

bool WriteAheadLogCheck::writeRecord(const fs::path& store, const std::string& salts, const std::string& base)
{
    // Without a base (a store without tokens) the record has the earlier
    // form: the log is then tried.
    const bool based = !base.empty() && base.size() <= kMaxBaseSize;
    std::string record = std::string(based ? kBasedRecordTag : kRecordTag, kRecordTagSize) + salts;
    if (based) {
        record.push_back(static_cast<char>(base.size()));
        record += base;
    }
    const std::uint32_t check = recordChecksum(record);
    for (int shift = 24; shift >= 0; shift -= 8) {
        record.push_back(static_cast<char>((check >> shift) & 0xff));
    }
    // Written through a rename, so a reader finds the old record or the new
    // one, never half.
    const fs::path owner = ownerPath(store);
    const fs::path partial = owner.string() + ".partial";
    {
        // Never through a link, never waiting on a FIFO.
        const int out = RegularFile::openForWriting(partial, O_WRONLY | O_CREAT | O_TRUNC);
        const bool written =
            out >= 0 && ::write(out, record.data(), record.size()) == static_cast<ssize_t>(record.size());
        if (out >= 0) {
            ::close(out);
        }
        if (!written) {
            return false;
        }
    }
    std::error_code error;
    fs::rename(partial, owner, error);
    return !error;
}

std::optional<WriteAheadLogCheck::Record> WriteAheadLogCheck::readRecord(const fs::path& store)
{
    std::ifstream in(ownerPath(store), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    constexpr std::size_t kMostBytes = kRecordSize + 1 + kMaxBaseSize;
    std::string bytes(kMostBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() == kSaltsSize) {
        return Record{bytes, std::nullopt};
    }
    if (bytes.size() < kRecordSize) {
        return std::nullopt;
    }
    const std::string_view body(bytes.data(), bytes.size() - 4);
    if (recordChecksum(body) != BigEndian::read32(reinterpret_cast<const unsigned char*>(bytes.data()) + body.size())) {
        return std::nullopt;
    }
    const std::string salts = bytes.substr(kRecordTagSize, kSaltsSize);
    if (bytes.size() == kRecordSize && bytes.compare(0, kRecordTagSize, kRecordTag) == 0) {
        return Record{salts, std::nullopt};
    }
    const std::size_t baseAt = kRecordTagSize + kSaltsSize + 1;
    if (bytes.size() > kRecordSize && bytes.compare(0, kRecordTagSize, kBasedRecordTag) == 0
        && static_cast<unsigned char>(bytes[baseAt - 1]) == body.size() - baseAt && body.size() > baseAt) {
        return Record{salts, std::string(body.substr(baseAt))};
    }
    return std::nullopt;
}

void WriteAheadLogCheck::recordOwnership(SqliteDatabase& database, const fs::path& store)
{
    // Each log the game starts (when it opens the store, when its commit
    // hook empties the log, or when SQLite restarts the log by itself) is
    // marked from inside first: a commit writes the mark of the store's
    // identity, the log's salts and the state it was started on into the
    // identity's row, so the log, applied, names its store, itself and the
    // state it follows. An empty log gets its header (and
    // so its salts) from a commit that sets the application id to what it
    // is. Then the salts are recorded beside the store with the state the
    // log was started on, so a log the record names is known to follow
    // that state without a trial; a kill before that leaves a log that
    // holds only the mark.
    //
    // The salts are read from the log's header, never from SQLite's index:
    // POSIX locks belong to a process and a file, so closing a descriptor of
    // the index would drop the locks this connection holds on it, and
    // another program opening the store would take the index for unused and
    // reset it under the game.
    struct Follower {
        std::string marked;
        // The base the marked log was started on; empty when its mark names
        // none.
        std::string base;
        // The salts and base recorded.
        std::string recorded;
        // The mark's own commits come back through the hook.
        bool marking = false;
    };
    database.execute("PRAGMA wal_checkpoint(TRUNCATE)");
    // A store without an identity (one of an earlier game) gets it now, and
    // a row without a token its columns and a first token: the file itself
    // holds them before any log does, since the file alone is what a log is
    // judged against and the first log started here needs a base.
    const std::string table = kIdentityTable;
    auto identity = identityOf(database);
    if (!identity || !identity->hasTokens || identity->token.empty()) {
        bool done = database.execute("BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS " + table
                                     + " (identity BLOB NOT NULL, logMark INTEGER NOT NULL DEFAULT 0, logToken TEXT, "
                                       "baseToken TEXT)");
        if (done && !database.prepare("SELECT logToken, baseToken FROM " + table).isValid()) {
            done = database.execute("ALTER TABLE " + table + " ADD COLUMN logToken TEXT; ALTER TABLE " + table
                                    + " ADD COLUMN baseToken TEXT");
        }
        done = done
            && database.execute("INSERT INTO " + table
                                + " (identity) SELECT randomblob(16) WHERE NOT EXISTS (SELECT 1 FROM " + table
                                + "); UPDATE " + table
                                + " SET logToken = hex(randomblob(8)) WHERE logToken IS NULL OR logToken = ''; COMMIT");
        if (done) {
            database.execute("PRAGMA wal_checkpoint(TRUNCATE)");
        } else {
            database.execute("ROLLBACK");
        }
        identity = identityOf(database);
    }
    auto follower = std::make_shared<Follower>();
    SqliteDatabase* connection = &database;
    const std::string storeIdentity = identity ? identity->identity : "";
    const bool tokens = identity && identity->hasTokens;
    // The base the log was marked with (empty when the mark names none);
    // nullopt when it could not be marked.
    const auto mark = [connection, storeIdentity, tokens,
                       table](const std::string& salts) -> std::optional<std::string> {
        const auto unbased = [](bool marked) { return marked ? std::optional<std::string>("") : std::nullopt; };
        if (storeIdentity.empty()) {
            return unbased(
                connection->execute("PRAGMA application_id = " + std::to_string(applicationIdMarkOf(salts))));
        }
        if (!tokens) {
            return unbased(connection->execute("UPDATE " + table
                                               + " SET logMark = " + std::to_string(markOf(storeIdentity, salts))));
        }
        // The state this log was started on is the one the row names now:
        // the log before it was copied whole into the file before this one
        // began. A log marked already (one the open could not empty) keeps
        // the base it was marked with.
        const auto row = identityOf(*connection);
        if (!row) {
            return std::nullopt;
        }
        const std::string token = hexOf(salts);
        const std::string base = row->token == token ? row->base : row->token;
        SqliteStatement update =
            connection->prepare("UPDATE " + table + " SET logMark = ?1, logToken = ?2, baseToken = ?3");
        if (update.isValid() && update.bindInteger(1, markOf(storeIdentity, salts, base)) && update.bindText(2, token)
            && (base.empty() ? update.bindNull(3) : update.bindText(3, base)) && update.execute()) {
            return base;
        }
        return std::nullopt;
    };
    const auto follow = [store, follower, connection, mark] {
        if (follower->marking) {
            return;
        }
        const fs::path log = logPath(store);
        auto salts = saltsOf(log);
        if (!salts || *salts != follower->marked) {
            follower->marking = true;
            if (!salts) {
                const auto id = applicationId(*connection);
                if (id) {
                    connection->execute("PRAGMA application_id = " + std::to_string(*id));
                }
                salts = saltsOf(log);
            }
            if (const auto base = salts ? mark(*salts) : std::nullopt) {
                follower->marked = *salts;
                follower->base = *base;
            }
            follower->marking = false;
        }
        // A log its mark does not name yet is recorded without a base.
        const std::string base = salts && *salts == follower->marked ? follower->base : "";
        if (salts && *salts + base != follower->recorded && writeRecord(store, *salts, base)) {
            follower->recorded = *salts + base;
        }
    };
    follow();
    database.setCommitHook([follow](int) { follow(); });
}

bool WriteAheadLogCheck::hasValidHeader(const fs::path& log)
{
    std::ifstream in(log, std::ios::binary);
    std::array<unsigned char, kLogHeaderSize> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
        return false;
    }
    const std::uint32_t magic = BigEndian::read32(header.data());
    if ((magic != kLogMagicLittleEndian && magic != kLogMagicBigEndian)
        || BigEndian::read32(header.data() + 4) != kLogFormatVersion) {
        return false;
    }
    const auto [s1, s2] = headerChecksum(header.data(), magic == kLogMagicBigEndian);
    return s1 == BigEndian::read32(header.data() + 24) && s2 == BigEndian::read32(header.data() + 28);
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

std::uintmax_t WriteAheadLogCheck::maxLogBytes(const fs::path& store)
{
    // The page size of the store's header (two bytes at 16, 1 for 65536);
    // SQLite's default, which the game keeps, when the header is unreadable.
    std::uintmax_t pageSize = 4096;
    std::array<unsigned char, 18> header{};
    std::ifstream in(store, std::ios::binary);
    if (in.read(reinterpret_cast<char*>(header.data()), header.size())
        && std::memcmp(header.data(), "SQLite format 3", 16) == 0) {
        const std::uintmax_t stored = (std::uintmax_t{header[16]} << 8) | header[17];
        if (stored == 1) {
            pageSize = 65536;
        } else if (stored >= 512 && (stored & (stored - 1)) == 0) {
            pageSize = stored;
        }
    }
    std::error_code error;
    const std::uintmax_t storeBytes = fs::is_regular_file(store, error) ? fs::file_size(store, error) : 0;
    const std::uintmax_t storePages = error ? 0 : (storeBytes + pageSize - 1) / pageSize;
    return kLogHeaderSize + (pageSize + kFrameHeaderSize) * (kMaxLogFramesBeyondStore + 2 * storePages);
}

WriteAheadLogCheck::Verdict WriteAheadLogCheck::check(const fs::path& store, const fs::path& workFolder,
                                                      std::string* reason, std::string* startedOn)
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
    // Longer than any log the game writes to this store: not copied for a
    // trial, never applied.
    const std::uintmax_t logBytes = fs::file_size(log, error);
    if (const std::uintmax_t bound = maxLogBytes(store); !error && logBytes > bound) {
        setReason(reason,
                  "it is " + std::to_string(logBytes) + " bytes, more than the " + std::to_string(bound)
                      + " bytes a log of this store can hold; it is not tried");
        return Verdict::Foreign;
    }
    const std::string salts = saltsOf(log).value_or("");
    const auto recorded = readRecord(store);
    const bool recordNamesIt = recorded && recorded->salts == salts;
    // The index and the record vouch that the game wrote this log to this
    // store, which spares the trial, not that it was written on this file:
    // an older file put at the store's name after a kill (a backup tool)
    // would take the log's pages in among its own.
    const bool vouched = recordNamesIt || isIndexed(store, salts);
    if (recordNamesIt && recorded->base) {
        // A file that cannot be read alone is left to the open, which sets
        // a damaged store aside with its log.
        const auto alone = identityAloneOf(store);
        if (!alone || !startedOnAnotherState(*alone, *recorded->base, salts)) {
            return Verdict::Belongs;
        }
        if (startedOn) {
            *startedOn = *recorded->base;
        }
        setReason(reason, kAnotherState);
        return Verdict::Foreign;
    }
    // A record naming another log is not enough to set this one aside: the
    // record may be an older one put back (a restore, a sync) while the log
    // is the game's own. The trial below decides, and then only a log whose
    // frames carry its mark for this store is the store's. A log vouched
    // for is tried only for the state it was started on.
    const bool otherRecord = recorded && !vouched;
    const std::string notRecorded = "its salts are not those of the log the game last wrote to this store";
    const auto undecided = [&](const std::string& why) {
        if (vouched) {
            return Verdict::Belongs;
        }
        setReason(reason, otherRecord ? notRecorded + ", and " + why : why);
        return otherRecord ? Verdict::Foreign : Verdict::Undecided;
    };

    // The file alone is read in place, immutable: SQLite then neither looks
    // at the log nor writes anything beside the file.
    std::string failure;
    std::optional<std::int64_t> pagesAlone;
    std::optional<StoreIdentity> identityAlone;
    {
        auto database = SqliteDatabase::open(store, SqliteDatabase::OpenMode::Immutable, &failure);
        if (database && integrityCheckPasses(*database)) {
            pagesAlone = pageCount(*database);
            identityAlone = identityOf(*database);
        }
    }
    if (!pagesAlone) {
        return undecided("the store alone cannot be read");
    }
    // The file with the log applied, as a copy.
    const fs::path withLog = workFolder / ("." + store.filename().string() + ".check-log");
    removeCopies(withLog);
    if (!StoreFileCopy::copyBytes(store, withLog, &failure)
        || !StoreFileCopy::copyBytes(log, logPath(withLog), &failure)) {
        removeCopies(withLog);
        return undecided(failure);
    }
    std::string why;
    {
        auto database = SqliteDatabase::open(withLog, SqliteDatabase::OpenMode::ReadWrite, &failure);
        const auto pagesWithLog = database ? pageCount(*database) : std::nullopt;
        const auto identityWithLog = database ? identityOf(*database) : std::nullopt;
        // The game's mark names the state the log was started on; an
        // earlier game's names none. Told even when the log fails here for
        // another cause: on a copy of the store in that state it may hold.
        const std::string base = identityWithLog ? identityWithLog->base : "";
        const bool markedWithBase = identityAlone && identityWithLog && !base.empty()
            && identityWithLog->logMark == markOf(identityAlone->identity, salts, base);
        const bool anotherState = markedWithBase && startedOnAnotherState(*identityAlone, base, salts);
        if (anotherState && startedOn) {
            *startedOn = base;
        }
        if (vouched) {
            why = anotherState ? kAnotherState : "";
        } else if (!database || !pagesWithLog) {
            why = "the store with the log cannot be read: " + (database ? database->errorMessage() : failure);
        } else if (!integrityCheckPasses(*database)) {
            why = "the log would damage the store";
        } else if (*pagesWithLog < *pagesAlone) {
            why = "the log would cut the store from " + std::to_string(*pagesAlone) + " to "
                + std::to_string(*pagesWithLog) + " pages";
        } else if ((identityAlone ? identityAlone->identity : "")
                   != (identityWithLog ? identityWithLog->identity : "")) {
            // Written by the game, but to another store: one grown from the
            // same seed passes every check above.
            why = "its frames carry another store's identity";
        } else if (anotherState) {
            // Copies of one folder share the identity: once this file has
            // moved on, the log of another copy would undo its state.
            why = kAnotherState;
        } else if (otherRecord
                   && !(identityAlone
                            ? markedWithBase || identityWithLog->logMark == markOf(identityAlone->identity, salts)
                            : applicationId(*database) == applicationIdMarkOf(salts))) {
            // Sound, but not marked by the game: another copy of the same
            // store gone its own way.
            why = "its frames do not carry its mark";
        }
    }
    removeCopies(withLog);
    if (why.empty()) {
        return Verdict::Belongs;
    }
    setReason(reason, otherRecord ? notRecorded + ", and " + why : why);
    return Verdict::Foreign;
}

WriteAheadLogCheck::Verdict WriteAheadLogCheck::applyToCopy(const fs::path& store, const fs::path& copy,
                                                            const fs::path& result, std::string* reason)
{
    const fs::path log = logPath(store);
    const auto salts = saltsOf(log);
    if (!salts) {
        setReason(reason, "there is no log beside the store");
        return Verdict::NoLog;
    }
    std::optional<std::int64_t> pagesOfCopy;
    std::optional<StoreIdentity> identityOfCopy;
    {
        auto database = SqliteDatabase::open(copy, SqliteDatabase::OpenMode::Immutable);
        if (database) {
            pagesOfCopy = pageCount(*database);
            identityOfCopy = identityOf(*database);
        }
    }
    if (!pagesOfCopy || !identityOfCopy || identityOfCopy->token.empty()) {
        setReason(reason, "the copy names no state of the store");
        return Verdict::Foreign;
    }
    // Only copies are written: the copy is read, never opened for writing.
    std::string failure;
    std::error_code error;
    removeCopies(result);
    if (!StoreFileCopy::copyBytes(copy, result, &failure)
        || !StoreFileCopy::copyBytes(log, logPath(result), &failure)) {
        removeCopies(result);
        setReason(reason, failure);
        return Verdict::Undecided;
    }
    std::string why;
    bool written = false;
    {
        auto database = SqliteDatabase::open(result, SqliteDatabase::OpenMode::ReadWrite, &failure);
        const auto pages = database ? pageCount(*database) : std::nullopt;
        const auto row = database ? identityOf(*database) : std::nullopt;
        if (!database || !pages) {
            why = "the copy with the log cannot be read: " + (database ? database->errorMessage() : failure);
        } else if (!integrityCheckPasses(*database)) {
            why = "the log would damage the copy";
        } else if (*pages < *pagesOfCopy) {
            why = "the log would cut the copy from " + std::to_string(*pagesOfCopy) + " to " + std::to_string(*pages)
                + " pages";
        } else if (!row || row->identity != identityOfCopy->identity) {
            why = "its frames carry another store's identity";
        } else if (row->token != hexOf(*salts) || row->base != identityOfCopy->token
                   || row->logMark != markOf(row->identity, *salts, row->base)) {
            why = "it was not started on the state of the copy";
        } else {
            // One whole file: the log copied in and emptied, so the result
            // needs nothing beside it.
            written = database->execute("PRAGMA wal_checkpoint(TRUNCATE)", &failure);
            if (!written && database->isDiskFull()) {
                DiskSpace::reportFull(result, fs::file_size(log, error));
            }
        }
    }
    if (!why.empty() || !written) {
        removeCopies(result);
        setReason(reason, why.empty() ? failure : why);
        return why.empty() ? Verdict::Undecided : Verdict::Foreign;
    }
    for (const char* suffix : SqliteDatabase::kSideFileSuffixes) {
        fs::remove(result.string() + suffix, error);
    }
    return Verdict::Belongs;
}

std::string WriteAheadLogCheck::tokenOf(const fs::path& file)
{
    const auto row = identityAloneOf(file);
    return row ? row->token : "";
}

} // namespace quorvane
