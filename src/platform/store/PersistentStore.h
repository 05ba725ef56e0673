#pragma once
// An opened store: the SQLite connection to the store file (or to an
// in-memory database) checked against the model it serves. Plays the part
// of the object-graph framework's store coordinator: a ManagedObjectContext
// reads and writes through it. Owned by whoever opened it (CoreDataStore),
// shared with the context.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/ManagedObjectModel.h"
#include "platform/store/SqliteDatabase.h"

namespace quorvane {

class StoreMigrator;

class PersistentStore {
public:
    enum class JournalMode { Wal, Delete };

    // What the file says about itself without being opened as a store.
    struct Metadata {
        int modelVersion = 0;
    };

    // Opens the file (creating an empty store of the model when no file is
    // there) and checks it: readable, intact, of the model's version and
    // schema. Null, with the reason, otherwise.
    static std::shared_ptr<PersistentStore> open(const std::filesystem::path& path,
                                                 std::shared_ptr<const ManagedObjectModel> model, JournalMode mode,
                                                 std::string* error = nullptr);
    // An in-memory store holding a copy of the file, migrated to the model's
    // version when `migrator` allows; the file is not changed.
    static std::shared_ptr<PersistentStore> openInMemoryCopy(const std::filesystem::path& path,
                                                             std::shared_ptr<const ManagedObjectModel> model,
                                                             const StoreMigrator* migrator,
                                                             std::string* error = nullptr);
    // An in-memory store with the model's empty schema.
    static std::shared_ptr<PersistentStore> openEmptyInMemory(std::shared_ptr<const ManagedObjectModel> model,
                                                              std::string* error = nullptr);
    // Reads the model version of the file; nullopt (with the reason) when
    // there is no file or it is not a database.
    static std::optional<Metadata> metadataForStoreAt(const std::filesystem::path& path, std::string* error = nullptr);

    const std::filesystem::path& location() const { return path; }
    bool isInMemory() const { return path.empty(); }
    const ManagedObjectModel& model() const { return *objectModel; }
    const std::shared_ptr<const ManagedObjectModel>& sharedModel() const { return objectModel; }
    SqliteDatabase& database() { return *connection; }

private:
    PersistentStore(std::filesystem::path path, std::shared_ptr<const ManagedObjectModel> model,
                    std::unique_ptr<SqliteDatabase> connection);
    static bool check(SqliteDatabase& database, const ManagedObjectModel& model, std::string* error);

    std::filesystem::path path;
    std::shared_ptr<const ManagedObjectModel> objectModel;
    std::unique_ptr<SqliteDatabase> connection;
};

} // namespace quorvane
