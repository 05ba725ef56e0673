#pragma once
// Reads what a store file that SQLite cannot read whole still holds, and
// writes nothing: the rows of some tables, up to the first page that no
// longer reads, on the file as it is or, when its header is gone or wrong,
// on a copy in memory with the header rebuilt; and the text values of the
// records of its leaf pages (of a store file or a write-ahead log) that
// still parse, for words known from elsewhere; and whether a file is a
// store of the game at all, as far as its schema tells. SQLite's own recovery
// extension is not part of the library Debian 12 ships (3.40.1), so the
// pages are read here. Only regular files are read (a link is not
// followed). Stateless.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quorvane {

class ManagedObjectModel;

class DamagedStoreReader {
public:
    // The page size a file whose header is gone is read with: SQLite's
    // default, which every store of the game has.
    static constexpr std::uint32_t kAssumedPageSize = 4096;
    // A larger file is not copied into memory to have its header rebuilt.
    static constexpr std::uintmax_t kMaxBytesInMemory = 256ull * 1024 * 1024;
    // The most a store of the game (or its log) holds, with room to spare:
    // the most learners the shared list brings (12,000) make an 80 MB store
    // with their summaries, and ten million answers (78 bytes each, a class
    // playing every day for years) 780 MB more. Pages past it are not read
    // page by page: what lies there is no learner's, and an 8 GB sparse
    // file cost 21 s of reading.
    static constexpr std::uintmax_t kMaxBytesRead = 1024ull * 1024 * 1024;

    struct Header {
        std::uint32_t pageSize = 0;
        std::int32_t userVersion = 0;
    };
    // The header of an SQLite file (its magic and a page size SQLite
    // allows); nullopt for anything else.
    static std::optional<Header> headerOf(const std::filesystem::path& file);

    struct Table {
        std::string name;
        // A text column whose values are returned; empty for none.
        std::string column;
    };
    struct TableRows {
        // Listed by the schema, as far as it reads.
        bool present = false;
        // Rows read before the end of the table or a page that failed.
        std::int64_t rows = 0;
        // Read to its end, or missing from a schema read to its end.
        bool whole = false;
        std::vector<std::string> values;
    };
    // The rows of each table, in the order asked; nullopt when not even the
    // list of tables can be read.
    static std::optional<std::vector<TableRows>> rowsOf(const std::filesystem::path& file,
                                                        const std::vector<Table>& tables);

    // Where a table's rows start and what its records hold, as a store whose
    // schema reads says: for a file whose own schema is cut short, the
    // layout of another copy of the same store (its pages keep their
    // numbers) or of the store it was made from.
    struct Layout {
        std::uint32_t rootPage = 0;
        // The declared type of each column: 'I'nteger, 'R'eal, 'T'ext or
        // 'B'lob (anything else).
        std::string types;
        // The column whose text values are returned, or npos.
        std::size_t valueColumn = std::string::npos;
        bool operator==(const Layout&) const = default;
    };
    static std::optional<Layout> layoutOf(const std::filesystem::path& store, const Table& table);
    // The table's rows read page by page from its root, without SQLite:
    // every record of its leaves that still read and fit the layout (a page
    // of another kind, or a record of another shape, is not counted).
    static TableRows rowsByPages(const std::filesystem::path& file, const Layout& layout);

    // Which of `texts` are whole text values of records in the leaf pages of
    // `file`, a store file or a write-ahead log (its frames' pages), within
    // its first kMaxBytesRead bytes.
    static std::set<std::string> textsInRecords(const std::filesystem::path& file, const std::set<std::string>& texts);

    // Whether the file is a store of the model `modelOf` gives for the
    // version in its header, judged on its schema alone (its rows may be
    // damaged, a table lost). Foreign (with the reason) only when its header
    // reads and its list of tables reads to its end: a version no model
    // knows, none of the model's tables, or one of them without a column
    // of the model's. Unknown when the header or the list is damaged, or a
    // table's declaration does not read: such a copy may be a damaged store
    // of ours.
    enum class Kinship { Ours, Foreign, Unknown };
    using ModelOfVersion = std::function<std::shared_ptr<const ManagedObjectModel>(int version)>;
    static Kinship kinshipOf(const std::filesystem::path& file, const ModelOfVersion& modelOf,
                             std::string* reason = nullptr);
};

} // namespace quorvane
