// Writes the damaged-store fuzzer's starting corpus: a small store of
// learners with pages of 512 bytes (so a whole store fits a fuzzer's input),
// that store cut short, and a write-ahead log of one more learner. (A file
// whose header is lost is read with pages of 4096 bytes, more than an input
// holds; the fuzzer reaches it by mutating the header.) SQLite makes them at
// fuzzing time, so no binary file is kept in the repository.
// Usage: damaged_store_seeds FOLDER
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SeedWriter.h"
#include "platform/store/DamagedStoreReader.h"
#include "platform/store/SqliteDatabase.h"

using namespace quorvane;
namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The people first, as the game's learners are, so their table's root is
// page 2, the layout the fuzzer reads every input with. With a log, its
// bytes are taken while the store is open: the last close folds it in.
bool makeStore(const fs::path& path, const char* journal, std::string* error, std::string* log = nullptr)
{
    auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::ReadWriteCreate, error);
    if (!database) {
        return false;
    }
    std::string sql = std::string("PRAGMA page_size = 512; PRAGMA journal_mode = ") + journal
        + "; PRAGMA wal_autocheckpoint = 0;"
          "CREATE TABLE person (pk INTEGER PRIMARY KEY, login TEXT, candies INTEGER);"
          "CREATE TABLE answer (pk INTEGER PRIMARY KEY, person INTEGER, value REAL);BEGIN;";
    for (int i = 0; i < 8; ++i) {
        sql += "INSERT INTO person (login, candies) VALUES ('learner-" + std::to_string(i) + "', " + std::to_string(i)
            + ");INSERT INTO answer (person, value) VALUES (" + std::to_string(i) + ", 0.5);";
    }
    if (!database->execute(sql + "COMMIT;", error)) {
        return false;
    }
    if (!log) {
        return true;
    }
    if (!database->execute("INSERT INTO person (login) VALUES ('nobody')", error)) {
        return false;
    }
    *log = bytesOf(path.string() + "-wal");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path scratch = fs::temp_directory_path() / ("quorvane-store-seeds-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    std::string error;
    std::string log;
    if (!makeStore(scratch / "store.sqlite", "DELETE", &error)
        || !makeStore(scratch / "logged.sqlite", "WAL", &error, &log)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        fs::remove_all(scratch);
        return 1;
    }
    const std::string store = bytesOf(scratch / "store.sqlite");
    const std::vector<fuzz::Seed> seeds{
        {"store", store},
        {"store-cut", store.substr(0, store.size() * 2 / 3)},
        {"log", log},
    };
    // A seed is worth keeping when some reading of it finds a learner.
    const fs::path probe = scratch / "probe.sqlite";
    const int written = fuzz::writeSeeds(argc, argv, seeds, [&](const std::string& bytes) -> std::string {
        std::ofstream(probe, std::ios::binary | std::ios::trunc) << bytes;
        const auto byPages = DamagedStoreReader::rowsByPages(probe, {2, "ITI", 1});
        const auto texts = DamagedStoreReader::textsInRecords(probe, {"learner-1", "nobody"});
        return byPages.rows > 0 || !texts.empty() ? "" : "no reader finds a learner in it";
    });
    fs::remove_all(scratch);
    return written;
}
