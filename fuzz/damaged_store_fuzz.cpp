// The reader of damaged store files on arbitrary bytes, as a copy set aside
// or a log beside it is read when the game looks for its learners: by
// SQLite, by a copy with its header rebuilt, page by page from a table's
// root (the one the file's own schema names, and the one an intact store
// has), and looking for known names. Whatever it finds, it stays within the
// file, finds no more rows than the file could hold, returns only names it
// was asked about, and never writes to the file it reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "FuzzFolder.h"
#include "platform/store/DamagedStoreReader.h"

namespace {

using quorvane::DamagedStoreReader;

// A record takes at least its header's length byte, one type byte and a
// cell's pointer, size and key: no page holds more rows than this many per
// byte of the file.
constexpr std::size_t kMinimumRowBytes = 4;

void checkRows(const DamagedStoreReader::TableRows& rows, std::size_t size)
{
    if (rows.rows < 0 || static_cast<std::size_t>(rows.rows) > size / kMinimumRowBytes + 1
        || rows.values.size() > static_cast<std::size_t>(rows.rows)) {
        std::abort();
    }
}

std::string bytesOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file = quorvane::fuzz::scratchFolder() / "documents" / "copy.sqlite";
    quorvane::fuzz::writeFile(file, data, size);

    if (const auto header = DamagedStoreReader::headerOf(file)) {
        // SQLite's page sizes: a power of two from 512 to 65536.
        if (header->pageSize < 512 || header->pageSize > 65536 || (header->pageSize & (header->pageSize - 1)) != 0) {
            std::abort();
        }
    }
    if (const auto read = DamagedStoreReader::rowsOf(file, {{"person", "login"}, {"missing", ""}})) {
        if (read->size() != 2) {
            std::abort();
        }
        for (const auto& rows : *read) {
            if (!rows.present && rows.rows != 0) {
                std::abort();
            }
        }
    }
    // The layout of the seeds' intact store, and the layout the file says
    // of itself.
    const DamagedStoreReader::Layout intact{2, "ITI", 1};
    checkRows(DamagedStoreReader::rowsByPages(file, intact), size);
    if (const auto own = DamagedStoreReader::layoutOf(file, {"person", "login"})) {
        checkRows(DamagedStoreReader::rowsByPages(file, *own), size);
    }
    const std::set<std::string> asked{"learner-1", "learner-7", "nobody"};
    for (const std::string& found : DamagedStoreReader::textsInRecords(file, asked)) {
        if (!asked.contains(found)) {
            std::abort();
        }
    }

    if (bytesOf(file) != std::string(reinterpret_cast<const char*>(data), size)) {
        std::abort();
    }
    // Nor beside it: no journal, log or index of its own.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        if (entry.path() != file) {
            std::abort();
        }
    }
    return 0;
}
