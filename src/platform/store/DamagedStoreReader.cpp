/*
 * Recovers what still reads from an SQLite store file that may be damaged, without writing to it.
 * rowsOf asks SQLite for table rows, first on the file and, failing that, on an in-memory copy
 * with a rebuilt header. rowsByPages walks one table's b-tree by hand from a Layout that layoutOf
 * takes from a copy whose schema reads. textsInRecords scans every leaf page of a store or
 * write-ahead log for wanted texts, and kinshipOf checks the schema against the model for the
 * header's version. The helpers decode the file format and keep no state between calls.
 */
#include "platform/store/DamagedStoreReader.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

#include "platform/foundation/BigEndian.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObjectModel.h"
#include "platform/store/QueryCompiler.h"
#include "platform/store/SqliteDatabase.h"

namespace quorvane {

namespace fs = std::filesystem;

namespace {
namespace damagedpages {

// The file header: "SQLite format 3" and its NUL, then the page size.
constexpr std::size_t kFileHeaderSize = 100;
// Sixteen bytes, so memcmp also checks the NUL that ends the 15-character literal.
constexpr std::size_t kMagicSize = 16;
// A write-ahead log: magic (its low bit the checksums' byte order), format,
// page size; then frames of a 24-byte header (the page number first) and
// the page.
constexpr std::uint32_t kLogMagic = 0x377f0682;
// Frame n of a log therefore starts at 32 + n × (24 + page size), its page 24 bytes later.
constexpr std::size_t kLogHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;
// The first byte of a b-tree page header gives its kind; only leaves carry records, while table
// interior pages hold child pointers.
constexpr unsigned char kTableLeafPage = 0x0d;
constexpr unsigned char kIndexLeafPage = 0x0a;
// The cell pointer array follows the header: 8 bytes on a leaf, 12 on an interior page, whose
// extra four hold the right-most child.
constexpr std::size_t kLeafPageHeaderSize = 8;
// What SQLite 3.40.1 writes in a header's last field.
constexpr std::uint32_t kSqliteVersionNumber = 3040001;

// True only for a power of two from 512 to 65536: 4096 passes, 4000 fails because 4000 & 3999 is
// 3968, not zero.
bool isPageSize(std::uint32_t size)
{
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

// A regular file, opened without following a link or waiting on a FIFO.
class RegularFile {
public:
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps it from waiting on a
    // FIFO; a descriptor that fstat shows is not a regular file is closed, leaving isOpen false
    // and size 0.
    explicit RegularFile(const fs::path& path)
        : descriptor(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC))
    {
        struct stat info {};
        if (descriptor >= 0 && (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))) {
            ::close(descriptor);
            descriptor = -1;
        } else if (descriptor >= 0) {
            bytes = static_cast<std::uintmax_t>(info.st_size);
        }
    }
    ~RegularFile()
    {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
    // Not copyable, since two copies would close the same descriptor.
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return descriptor >= 0; }
    std::uintmax_t size() const { return bytes; }
    // Up to `count` bytes from `offset`; fewer at the end of the file.
    std::size_t read(std::uintmax_t offset, unsigned char* into, std::size_t count) const
    {
        // pread may return fewer bytes than asked, so it is repeated from where it stopped; 0 (end
        // of file) or -1 (error) ends the loop, and the caller sees the short count.
        std::size_t done = 0;
        while (done < count) {
            const ssize_t got = ::pread(descriptor, into + done, count - done, static_cast<off_t>(offset + done));
            if (got <= 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

private:
    int descriptor = -1;
    std::uintmax_t bytes = 0;
};

// The page size is two big-endian bytes at offset 16, which cannot hold 65536, so the value 1
// stands for it; bytes 0x10 0x00 give 4096.
std::optional<std::uint32_t> pageSizeOfHeader(const unsigned char* header)
{
    if (std::memcmp(header, "SQLite format 3", kMagicSize) != 0) {
        return std::nullopt;
    }
    const std::uint32_t stored = BigEndian::read16(header + 16);
    const std::uint32_t size = stored == 1 ? 65536 : stored;
    return isPageSize(size) ? std::optional<std::uint32_t>(size) : std::nullopt;
}

// A varint of the record format; false when it runs past `end`.
bool readVarint(const unsigned char*& at, const unsigned char* end, std::uint64_t* value)
{
    *value = 0;
    // Each of the first eight bytes adds its low 7 bits, and a set high bit means more follow; a
    // ninth byte adds all 8 bits. Example: 0x81 0x00 gives (1 << 7) | 0 = 128, leaving `at` two
    // bytes further on.
    for (int i = 0; i < 9; ++i) {
        if (at >= end) {
            return false;
        }
        const unsigned char byte = *at++;
        if (i == 8) {
            *value = (*value << 8) | byte;
            return true;
        }
        *value = (*value << 7) | (byte & 0x7f);
        if ((byte & 0x80) == 0) {
            return true;
        }
    }
    return true;
}

// Types 0 to 11 take fixed sizes (0, 8 and 9 none, 7 a real of 8 bytes); from 12 on the size is
// (type - 12) / 2, so 19 is a 3-byte text and 18 a 3-byte blob.
std::uint64_t valueSize(std::uint64_t serialType)
{
    static constexpr std::array<std::uint64_t, 12> fixed{0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
    if (serialType < fixed.size()) {
        return fixed[serialType];
    }
    return (serialType - 12) / 2;
}

// The part of a cell's payload on the page itself (the rest overflows).
std::uint64_t localPayload(std::uint64_t payload, std::uint64_t usable, bool table)
{
    // `most` is the largest payload kept wholly on the page and `least` the least kept when it
    // overflows. Example for a 4096-byte table leaf: most = 4061, and a 5000-byte payload gives
    // least = 4084 × 32 / 255 - 23 = 489 and kept = 489 + 4511 % 4092 = 908 local bytes.
    const std::uint64_t most = table ? usable - 35 : (usable - 12) * 64 / 255 - 23;
    if (payload <= most) {
        return payload;
    }
    const std::uint64_t least = (usable - 12) * 32 / 255 - 23;
    const std::uint64_t kept = least + (payload - least) % (usable - 4);
    return kept <= most ? kept : least;
}

// Adds to `found` the texts of `wanted` that are whole text values of the
// records of a leaf page; other pages and bytes that do not parse are left.
void collectTexts(const unsigned char* page, std::size_t pageSize, std::size_t headerAt,
                  const std::set<std::string, std::less<>>& wanted, std::set<std::string>& found)
{
    // On page 1 the b-tree header starts after the 100-byte file header, but cell offsets still
    // count from the start of the page.
    const unsigned char* const pageEnd = page + pageSize;
    if (headerAt + kLeafPageHeaderSize > pageSize
        || (page[headerAt] != kTableLeafPage && page[headerAt] != kIndexLeafPage)) {
        return;
    }
    // Table leaf cells start with the payload size and then the rowid; index leaf cells have no
    // rowid, so it is read only for tables.
    const bool table = page[headerAt] == kTableLeafPage;
    const std::uint32_t cells = BigEndian::read16(page + headerAt + 3);
    for (std::uint32_t cell = 0; cell < cells; ++cell) {
        // A cell count that runs the pointer array off the page stops at the page end.
        const std::size_t pointerAt = headerAt + kLeafPageHeaderSize + 2 * std::size_t{cell};
        if (pointerAt + 2 > pageSize) {
            break;
        }
        const std::uint32_t cellAt = BigEndian::read16(page + pointerAt);
        // A pointer outside the page skips only that cell.
        if (cellAt >= pageSize) {
            continue;
        }
        const unsigned char* at = page + cellAt;
        std::uint64_t payload = 0;
        std::uint64_t rowid = 0;
        if (!readVarint(at, pageEnd, &payload) || (table && !readVarint(at, pageEnd, &rowid))) {
            continue;
        }
        const std::uint64_t local = localPayload(payload, pageSize, table);
        // The local bytes are clipped to the page, so a size larger than what follows `at` ends at
        // the page end.
        const unsigned char* const recordEnd = local < static_cast<std::uint64_t>(pageEnd - at) ? at + local : pageEnd;
        const unsigned char* types = at;
        std::uint64_t headerSize = 0;
        // The record header's first varint is its own length, counted from `at`, and may not
        // exceed the clipped record.
        if (!readVarint(types, recordEnd, &headerSize) || headerSize > static_cast<std::uint64_t>(recordEnd - at)) {
            continue;
        }
        const unsigned char* const typesEnd = at + headerSize;
        const unsigned char* value = typesEnd;
        while (types < typesEnd) {
            std::uint64_t serialType = 0;
            if (!readVarint(types, typesEnd, &serialType)) {
                break;
            }
            const std::uint64_t size = valueSize(serialType);
            // A value running past the local bytes, such as one continued on an overflow page,
            // ends this record; texts matched before it stay found.
            if (size > static_cast<std::uint64_t>(recordEnd - value)) {
                break;
            }
            // Odd types from 13 are texts. The transparent comparator lets a string_view be looked
            // up without building a string, and the copy inserted is the wanted one.
            if (serialType >= 13 && (serialType & 1) == 1) {
                const std::string_view text(reinterpret_cast<const char*>(value), size);
                if (const auto match = wanted.find(text); match != wanted.end()) {
                    found.insert(*match);
                }
            }
            value += size;
        }
    }
}

constexpr unsigned char kTableInteriorPage = 0x05;
constexpr std::size_t kInteriorPageHeaderSize = 12;

// A value of a record as far as the layouts need it: its storage class and,
// for a text, the text.
struct RecordValue {
    char storage = 'N'; // 'N'ull, 'I'nteger, 'R'eal, 'T'ext, 'B'lob
    // Points into the buffer the record was parsed from; empty for a text not wholly within it.
    std::string_view text;
};

// The values of a record whose bytes (header and body) lie within
// [at, end); nullopt when the header does not parse. Values past `end`
// (overflowing the page) are left out.
std::optional<std::vector<RecordValue>> parseRecord(const unsigned char* at, const unsigned char* end)
{
    const unsigned char* types = at;
    std::uint64_t headerSize = 0;
    if (!readVarint(types, end, &headerSize) || headerSize > static_cast<std::uint64_t>(end - at)) {
        return std::nullopt;
    }
    const unsigned char* const typesEnd = at + headerSize;
    const unsigned char* value = typesEnd;
    std::vector<RecordValue> values;
    while (types < typesEnd) {
        std::uint64_t serialType = 0;
        // Types 10 and 11 have no meaning in the format, so meeting one rejects the whole record.
        if (!readVarint(types, typesEnd, &serialType) || serialType == 10 || serialType == 11) {
            return std::nullopt;
        }
        const std::uint64_t size = valueSize(serialType);
        RecordValue read;
        // Types 1 to 6, 8 and 9 are integers (8 and 9 the constants 0 and 1, with no body bytes),
        // 7 a real, even types from 12 blobs and odd ones texts.
        read.storage = serialType == 0 ? 'N'
            : serialType == 7          ? 'R'
            : serialType < 12          ? 'I'
            : (serialType & 1) == 1    ? 'T'
                                       : 'B';
        // A value cut off by `end` keeps its class but no text, and the body pointer stops at
        // `end`, so the value count still matches the header.
        if (read.storage == 'T' && size <= static_cast<std::uint64_t>(end - value)) {
            read.text = std::string_view(reinterpret_cast<const char*>(value), size);
        }
        values.push_back(read);
        value += std::min<std::uint64_t>(size, static_cast<std::uint64_t>(end - value));
    }
    return values;
}

// Whether a record could be a row of a table whose columns are declared so.
bool fitsLayout(const std::vector<RecordValue>& values, const DamagedStoreReader::Layout& layout)
{
    // Counts must match. A null fits any column, as does the null stored in an INTEGER PRIMARY KEY
    // column whose value is the rowid. 'B' takes anything, integer and real stand for each other,
    // and 'T' takes text or blob. Example: I, T, N against "ITR" fits.
    if (values.size() != layout.types.size()) {
        return false;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const char storage = values[i].storage;
        const char declared = layout.types[i];
        const bool fits = storage == 'N' || declared == 'B'
            || ((declared == 'I' || declared == 'R') && (storage == 'I' || storage == 'R'))
            || (declared == 'T' && (storage == 'T' || storage == 'B'));
        if (!fits) {
            return false;
        }
    }
    return true;
}

// Substrings are tried in order, so "varchar(20)" gives 'T', "FLOATING POINT" gives 'I' (POINT
// contains INT), and an empty type gives 'B'.
char declaredType(std::string type)
{
    for (char& c : type) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // SQLite's affinity rules, in their order.
    if (type.find("INT") != std::string::npos) {
        return 'I';
    }
    if (type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos
        || type.find("TEXT") != std::string::npos) {
        return 'T';
    }
    if (type.find("REAL") != std::string::npos || type.find("FLOA") != std::string::npos
        || type.find("DOUB") != std::string::npos) {
        return 'R';
    }
    return 'B';
}

std::optional<std::vector<DamagedStoreReader::TableRows>> readRows(SqliteDatabase& database,
                                                                   const std::vector<DamagedStoreReader::Table>& tables)
{
    // A schema cut short is taken as far as it reads: SQLite then compiles
    // against the tables it met before the first page that failed (the first
    // statement after such a failure fails itself, so it is asked twice).
    database.execute("PRAGMA writable_schema = ON");
    const std::string listing = "SELECT name FROM sqlite_schema WHERE type = 'table'";
    SqliteStatement listed = database.prepare(listing);
    if (!listed.isValid()) {
        // The second prepare of the same text is the retry the comment above describes.
        listed = database.prepare(listing);
    }
    if (!listed.isValid()) {
        return std::nullopt;
    }
    std::set<std::string> names;
    SqliteStatement::StepResult step = SqliteStatement::StepResult::Row;
    while ((step = listed.step()) == SqliteStatement::StepResult::Row) {
        names.insert(listed.columnText(0).value_or(""));
    }
    // An error part way leaves the names listed so far, which are used unless there are none.
    const bool wholeSchema = step == SqliteStatement::StepResult::Done;
    if (!wholeSchema && names.empty()) {
        return std::nullopt;
    }
    std::vector<DamagedStoreReader::TableRows> read;
    for (const auto& table : tables) {
        DamagedStoreReader::TableRows rows;
        rows.present = names.count(table.name) > 0;
        // A table the schema does not list is known to be missing only when
        // the schema was read to its end.
        rows.whole = !rows.present && wholeSchema;
        if (rows.present) {
            // With no column asked for, SELECT 1 counts rows without reading values; both names
            // pass through QueryCompiler::quote.
            SqliteStatement statement = database.prepare(
                "SELECT " + (table.column.empty() ? std::string("1") : QueryCompiler::quote(table.column)) + " FROM "
                + QueryCompiler::quote(table.name));
            while (statement.isValid() && (step = statement.step()) == SqliteStatement::StepResult::Row) {
                ++rows.rows;
                if (!table.column.empty()) {
                    // A row whose text comes back empty is counted without a value, so values may
                    // be fewer than rows.
                    if (auto text = statement.columnText(0)) {
                        rows.values.push_back(std::move(*text));
                    }
                }
            }
            // A failed prepare leaves rows at 0 and whole false with present true; a step error
            // keeps the rows counted before it.
            rows.whole = statement.isValid() && step == SqliteStatement::StepResult::Done;
        }
        read.push_back(std::move(rows));
    }
    return read;
}

// The file copied into memory, its header rebuilt (or, when it is there,
// told to read the file alone and by its length), read only.
std::unique_ptr<SqliteDatabase> openRebuilt(const fs::path& path)
{
    const RegularFile file(path);
    if (!file.isOpen() || file.size() < kFileHeaderSize || file.size() > DamagedStoreReader::kMaxBytesInMemory) {
        return nullptr;
    }
    std::array<unsigned char, kFileHeaderSize> header{};
    file.read(0, header.data(), header.size());
    const auto stored = pageSizeOfHeader(header.data());
    const std::uint32_t pageSize = stored.value_or(DamagedStoreReader::kAssumedPageSize);
    // Rounded up to whole pages, since the buffer length sets the database size: a 10,000-byte
    // file with 4096-byte pages becomes 3 pages, 12,288 bytes, the last 2,288 of them zero.
    const std::uintmax_t pages = (file.size() + pageSize - 1) / pageSize;
    const std::uintmax_t size = pages * pageSize;
    // Allocated by SQLite because SQLITE_DESERIALIZE_FREEONCLOSE hands the buffer over to be
    // released with sqlite3_free when the database closes.
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(size));
    if (!bytes) {
        return nullptr;
    }
    std::memset(bytes, 0, size);
    file.read(0, bytes, file.size());
    // The header is rewritten only when its magic or page size does not read; the assumed size
    // goes big-endian into bytes 16 and 17.
    if (!stored) {
        std::memcpy(bytes, "SQLite format 3", kMagicSize);
        bytes[16] = static_cast<unsigned char>(pageSize >> 8);
        bytes[17] = static_cast<unsigned char>(pageSize & 0xff);
        // No reserved bytes, the fixed payload fractions.
        bytes[20] = 0;
        bytes[21] = 64;
        bytes[22] = 32;
        bytes[23] = 32;
        std::memset(bytes + 24, 0, 72);
        BigEndian::write32(bytes + 40, 1); // schema cookie
        BigEndian::write32(bytes + 44, 4); // schema format
        BigEndian::write32(bytes + 56, 1); // UTF-8
        BigEndian::write32(bytes + 96, kSqliteVersionNumber);
    }
    // The rollback format (a copy in memory has no log), and no page count:
    // SQLite then goes by the length.
    bytes[18] = 1;
    bytes[19] = 1;
    BigEndian::write32(bytes + 28, 0);
    auto database = SqliteDatabase::openInMemory();
    if (!database
        || sqlite3_deserialize(database->handle(), "main", bytes, static_cast<sqlite3_int64>(size),
                               static_cast<sqlite3_int64>(size),
                               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY)
            != SQLITE_OK) {
        // sqlite3_deserialize frees a FREEONCLOSE buffer itself when it fails, so it is freed here
        // only when no database was opened and deserialize was never called.
        if (!database) {
            sqlite3_free(bytes);
        }
        return nullptr;
    }
    return database;
}

// symlink_status does not follow a link, so a link to a regular file gives false; the error_code
// form returns a type other than regular instead of throwing.
bool isRegularFile(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::regular;
}

} // namespace damagedpages
} // namespace

// All 100 header bytes must read here; the user version is the big-endian field at offset 60,
// taken as signed.
std::optional<DamagedStoreReader::Header> DamagedStoreReader::headerOf(const fs::path& file)
{
    const damagedpages::RegularFile opened(file);
    std::array<unsigned char, damagedpages::kFileHeaderSize> header{};
    if (!opened.isOpen() || opened.read(0, header.data(), header.size()) != header.size()) {
        return std::nullopt;
    }
    const auto pageSize = damagedpages::pageSizeOfHeader(header.data());
    if (!pageSize) {
        return std::nullopt;
    }
    return Header{*pageSize, static_cast<std::int32_t>(BigEndian::read32(header.data() + 60))};
}

std::optional<std::vector<DamagedStoreReader::TableRows>> DamagedStoreReader::rowsOf(const fs::path& file,
                                                                                     const std::vector<Table>& tables)
{
    // SQLite would open what a link points to, and wait on a FIFO.
    if (!damagedpages::isRegularFile(file)) {
        return std::nullopt;
    }
    // The file itself is tried first when its header is valid; the rebuilt copy only when SQLite
    // cannot open it or cannot list one table. A listing that stops part way is returned as it is.
    if (headerOf(file)) {
        if (auto database = SqliteDatabase::open(file, SqliteDatabase::OpenMode::Immutable)) {
            if (auto rows = damagedpages::readRows(*database, tables)) {
                return rows;
            }
        }
    }
    if (auto database = damagedpages::openRebuilt(file)) {
        return damagedpages::readRows(*database, tables);
    }
    return std::nullopt;
}

std::optional<DamagedStoreReader::Layout> DamagedStoreReader::layoutOf(const fs::path& store, const Table& table)
{
    if (!damagedpages::isRegularFile(store)) {
        return std::nullopt;
    }
    auto database = SqliteDatabase::open(store, SqliteDatabase::OpenMode::Immutable);
    if (!database) {
        return std::nullopt;
    }
    Layout layout;
    SqliteStatement root = database->prepare("SELECT rootpage FROM sqlite_schema WHERE type = 'table' AND name = ?1");
    if (!root.isValid() || !root.bindText(1, table.name) || root.step() != SqliteStatement::StepResult::Row) {
        return std::nullopt;
    }
    // The root page number comes from the schema row of the named table.
    layout.rootPage = static_cast<std::uint32_t>(root.columnInteger(0));
    // Ordered by cid, so `types` follows the order of values within each record.
    SqliteStatement columns = database->prepare("SELECT name, type FROM pragma_table_info(?1) ORDER BY cid");
    if (!columns.isValid() || !columns.bindText(1, table.name)) {
        return std::nullopt;
    }
    while (columns.step() == SqliteStatement::StepResult::Row) {
        // A column not in the table leaves valueColumn at npos, and rowsByPages then returns no
        // values.
        if (columns.columnText(0).value_or("") == table.column) {
            layout.valueColumn = layout.types.size();
        }
        layout.types.push_back(damagedpages::declaredType(columns.columnText(1).value_or("")));
    }
    if (layout.rootPage < 1 || layout.types.empty()) {
        return std::nullopt;
    }
    return layout;
}

DamagedStoreReader::TableRows DamagedStoreReader::rowsByPages(const fs::path& file, const Layout& layout)
{
    using namespace damagedpages;
    TableRows rows;
    const RegularFile opened(file);
    std::array<unsigned char, kFileHeaderSize> header{};
    if (!opened.isOpen() || opened.read(0, header.data(), header.size()) != header.size()) {
        return rows;
    }
    const std::uint32_t pageSize = pageSizeOfHeader(header.data()).value_or(kAssumedPageSize);
    // Only whole pages within the first kMaxBytesRead bytes are reachable; page n is read at (n -
    // 1) × pageSize.
    const std::uintmax_t pages = std::min(opened.size(), kMaxBytesRead) / pageSize;
    // whole starts true and any page or cell that fails clears it.
    rows.whole = true;
    // A depth-first walk with an explicit stack; `seen` holds each page taken off it.
    std::vector<std::uint32_t> pending = {layout.rootPage};
    std::set<std::uint32_t> seen;
    std::vector<unsigned char> page(pageSize);
    while (!pending.empty()) {
        const std::uint32_t number = pending.back();
        pending.pop_back();
        // A page past the end, or met twice (a loop of damaged pointers).
        if (number < 1 || number > pages || !seen.insert(number).second) {
            rows.whole = false;
            continue;
        }
        opened.read(std::uintmax_t{number - 1} * pageSize, page.data(), pageSize);
        const std::size_t headerAt = number == 1 ? kFileHeaderSize : 0;
        const unsigned char type = page[headerAt];
        const std::uint32_t cells = BigEndian::read16(page.data() + headerAt + 3);
        const bool leaf = type == kTableLeafPage;
        // Only table b-tree pages are followed; more cells than a quarter of the page (1,024 on
        // 4096 bytes) is taken as damage.
        if ((!leaf && type != kTableInteriorPage) || cells > pageSize / 4) {
            rows.whole = false;
            continue;
        }
        const std::size_t pointersAt = headerAt + (leaf ? kLeafPageHeaderSize : kInteriorPageHeaderSize);
        // Pages already read are not queued again: damaged pointers can
        // name the same pages over and over.
        const auto queue = [&](std::uint32_t child) {
            if (seen.count(child) == 0) {
                pending.push_back(child);
            }
        };
        if (!leaf) {
            // An interior page keeps its right-most child in its header at offset 8.
            queue(BigEndian::read32(page.data() + headerAt + 8));
        }
        for (std::uint32_t cell = 0; cell < cells; ++cell) {
            const std::size_t pointerAt = pointersAt + 2 * std::size_t{cell};
            const std::uint32_t cellAt =
                pointerAt + 2 <= pageSize ? BigEndian::read16(page.data() + pointerAt) : pageSize;
            // A cell needs four bytes on the page, the first four of an interior cell being its
            // left child's page number.
            if (cellAt + 4 > pageSize) {
                rows.whole = false;
                continue;
            }
            if (!leaf) {
                queue(BigEndian::read32(page.data() + cellAt));
                continue;
            }
            const unsigned char* at = page.data() + cellAt;
            const unsigned char* const pageEnd = page.data() + pageSize;
            std::uint64_t payload = 0;
            std::uint64_t rowid = 0;
            // The rowid is read only to step past it.
            if (!readVarint(at, pageEnd, &payload) || !readVarint(at, pageEnd, &rowid)) {
                rows.whole = false;
                continue;
            }
            const std::uint64_t local = localPayload(payload, pageSize, true);
            const auto values =
                parseRecord(at, local < static_cast<std::uint64_t>(pageEnd - at) ? at + local : pageEnd);
            if (!values || !fitsLayout(*values, layout)) {
                rows.whole = false;
                continue;
            }
            ++rows.rows;
            // A non-text value counts the row without a value; the text is copied because `page`
            // is overwritten by the next read.
            if (layout.valueColumn < values->size() && (*values)[layout.valueColumn].storage == 'T') {
                rows.values.emplace_back((*values)[layout.valueColumn].text);
            }
        }
    }
    // Present here means at least one record fit the layout, not that a schema lists the table.
    rows.present = rows.rows > 0;
    return rows;
}

std::set<std::string> DamagedStoreReader::textsInRecords(const fs::path& file, const std::set<std::string>& texts)
{
    using namespace damagedpages;
    std::set<std::string> found;
    const RegularFile opened(file);
    std::array<unsigned char, kFileHeaderSize> header{};
    // Only 32 bytes must read, enough to recognise a log header; a shorter store header is checked
    // zero-filled past its end.
    if (texts.empty() || !opened.isOpen() || opened.read(0, header.data(), header.size()) < kLogHeaderSize) {
        return found;
    }
    const std::set<std::string, std::less<>> wanted(texts.begin(), texts.end());
    // The low bit of the log magic only selects checksum byte order, so it is masked off.
    const bool log = (BigEndian::read32(header.data()) & ~1u) == kLogMagic;
    const std::uint32_t pageSize =
        log ? BigEndian::read32(header.data() + 8) : pageSizeOfHeader(header.data()).value_or(kAssumedPageSize);
    if (!isPageSize(pageSize)) {
        return found;
    }
    const std::uintmax_t first = log ? kLogHeaderSize : 0;
    const std::uintmax_t stride = log ? kFrameHeaderSize + pageSize : pageSize;
    // Read a megabyte at a time: a read per page cost most of the time.
    const std::uintmax_t framesPerBlock = std::max<std::uintmax_t>(1, (1u << 20) / stride);
    std::vector<unsigned char> block(framesPerBlock * stride);
    const std::uintmax_t end = std::min(opened.size(), kMaxBytesRead);
    // Blocks advance by whole frames, so no frame straddles two reads; a trailing partial frame is
    // not scanned.
    for (std::uintmax_t blockAt = first; blockAt + stride <= end; blockAt += block.size()) {
        const std::size_t got = opened.read(blockAt, block.data(), block.size());
        for (std::size_t offset = 0; offset + stride <= got && blockAt + offset + stride <= end; offset += stride) {
            const unsigned char* frame = block.data() + offset;
            const unsigned char* page = log ? frame + kFrameHeaderSize : frame;
            // In a log the page number is the first field of each frame header; in a store only
            // the page at offset 0 is page 1.
            const bool firstPage = log ? BigEndian::read32(frame) == 1 : blockAt + offset == 0;
            collectTexts(page, pageSize, firstPage ? kFileHeaderSize : 0, wanted, found);
        }
        // A short read means the end of the file.
        if (got < block.size()) {
            break;
        }
    }
    return found;
}

DamagedStoreReader::Kinship DamagedStoreReader::kinshipOf(const fs::path& file, const ModelOfVersion& modelOf,
                                                          std::string* reason)
{
    const auto header = headerOf(file);
    // Without a valid header there is no version to judge by, so the file is not opened.
    auto database = header ? SqliteDatabase::open(file, SqliteDatabase::OpenMode::Immutable) : nullptr;
    if (!database) {
        return Kinship::Unknown;
    }
    // The same listing as readRows, but any failure, even after some names, gives Unknown, since a
    // partial list may miss tables of ours.
    database->execute("PRAGMA writable_schema = ON");
    const std::string listing = "SELECT name FROM sqlite_schema WHERE type = 'table'";
    SqliteStatement listed = database->prepare(listing);
    if (!listed.isValid()) {
        listed = database->prepare(listing);
    }
    std::set<std::string> names;
    SqliteStatement::StepResult step = SqliteStatement::StepResult::Done;
    while (listed.isValid() && (step = listed.step()) == SqliteStatement::StepResult::Row) {
        names.insert(listed.columnText(0).value_or(""));
    }
    if (!listed.isValid() || step != SqliteStatement::StepResult::Done) {
        return Kinship::Unknown;
    }
    const auto model = modelOf(header->userVersion);
    std::string why;
    if (!model) {
        why = "its model version " + std::to_string(header->userVersion) + " is none of this game's";
    } else {
        // A table of ours may be lost to damage; one of another shape under
        // our name is another program's.
        std::size_t ourTables = 0;
        // The model's tables missing from the list are skipped; each present one must declare
        // every column the model gives it.
        for (const EntityDescription* root : model->rootEntities()) {
            if (names.count(root->name()) == 0) {
                continue;
            }
            std::set<std::string> present;
            SqliteStatement columns = database->prepare("SELECT name FROM pragma_table_info(?1)");
            const bool bound = columns.isValid() && columns.bindText(1, root->name());
            while (bound && columns.step() == SqliteStatement::StepResult::Row) {
                present.insert(columns.columnText(0).value_or(""));
            }
            // A declaration that does not read is damage.
            if (present.empty()) {
                return Kinship::Unknown;
            }
            for (const auto& column : model->tableColumns(*root)) {
                // Only the first missing column becomes the reason, but the loop goes on, so a
                // later unreadable declaration still gives Unknown.
                if (present.count(column.name) == 0 && why.empty()) {
                    why = "its table " + root->name() + " has no column " + column.name;
                }
            }
            ++ourTables;
        }
        // Ours needs no missing column and at least one of the model's tables present.
        if (why.empty() && ourTables > 0) {
            return Kinship::Ours;
        }
        if (why.empty()) {
            why = "it has none of this game's tables";
        }
    }
    // The reason is written only with a Foreign result.
    if (reason) {
        *reason = why;
    }
    return Kinship::Foreign;
}

} // namespace quorvane
