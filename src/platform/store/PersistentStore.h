#pragma once
// An opened store: the SQLite connection to the store file (or to an
// in-memory database) checked against the model it serves. Plays the part
// of the object-graph framework's store coordinator: a ManagedObjectContext
// reads and writes through it. Owned by whoever opened it (CoreDataStore),
// shared with the context.
#include <filesystem>
#include <functional>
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

    // Why a file could not be opened as a store. Only Damaged and
    // OlderVersion say anything about the file's contents; the others are
    // about who else holds it, who may write it, or which game wrote it.
    enum class Failure {
        // Not a database, fails its integrity check, or lacks the model's
        // tables and columns.
        Damaged,
        // Another connection holds it past the busy timeout.
        Locked,
        // Of a model version newer than ours.
        NewerVersion,
        // Of an older model version: it must be migrated first.
        OlderVersion,
        // It, or the folder it needs for its journal, cannot be written.
        ReadOnly,
        // Anything else: the disk, the system, memory.
        Unavailable,
    };

    // What the file says about itself without being opened as a store.
    struct Metadata {
        int modelVersion = 0;
    };

    // Opens the file (creating an empty store of the model when no file is
    // there) and checks it: readable, intact, of the model's version and
    // schema. Null, with the reason and its kind, otherwise. An existing
    // file is checked before anything is written to it.
    static std::shared_ptr<PersistentStore> open(const std::filesystem::path& path,
                                                 std::shared_ptr<const ManagedObjectModel> model, JournalMode mode,
                                                 std::string* error = nullptr, Failure* failure = nullptr);
    // An in-memory store holding a copy of the file, migrated to the model's
    // version when `migrator` allows; the file is not changed, and with
    // `throughLog` off (a copy the game made, which has no log) nothing is
    // made beside it.
    static std::shared_ptr<PersistentStore> openInMemoryCopy(const std::filesystem::path& path,
                                                             std::shared_ptr<const ManagedObjectModel> model,
                                                             const StoreMigrator* migrator,
                                                             std::string* error = nullptr, bool throughLog = true);
    // An in-memory store with the model's empty schema.
    static std::shared_ptr<PersistentStore> openEmptyInMemory(std::shared_ptr<const ManagedObjectModel> model,
                                                              std::string* error = nullptr);
    // Reads the model version of the file; nullopt (with the reason) when
    // there is no file or it is not a database.
    static std::optional<Metadata> metadataForStoreAt(const std::filesystem::path& path, std::string* error = nullptr,
                                                      Failure* failure = nullptr);
    // Which model a file of a version should hold; null for a version no
    // model of this game knows.
    using ModelOfVersion = std::function<std::shared_ptr<const ManagedObjectModel>(int version)>;
    // The model version of the file when it is a store of the model
    // `modelOf` gives for that version: a regular file (a link is not
    // followed), intact, with every table and column of that model. Read
    // with `mode` (immutable unless the file's log must be read too), so
    // nothing of the file changes. Nullopt with the reason otherwise.
    static std::optional<int> storeVersionAt(const std::filesystem::path& path, const ModelOfVersion& modelOf,
                                             std::string* error = nullptr,
                                             SqliteDatabase::OpenMode mode = SqliteDatabase::OpenMode::Immutable);
    // The kind of failure an SQLite result code stands for.
    static Failure failureForResultCode(int resultCode);

    const std::filesystem::path& location() const { return path; }
    bool isInMemory() const { return path.empty(); }
    const ManagedObjectModel& model() const { return *objectModel; }
    const std::shared_ptr<const ManagedObjectModel>& sharedModel() const { return objectModel; }
    SqliteDatabase& database() { return *connection; }

    // The room a store file in log mode holds beside it for saves on a full
    // disk (DiskSpace::holdRoom). Given a step at a time to a save that finds
    // the disk full; taken again once the disk has room.
    static std::filesystem::path roomPath(const std::filesystem::path& store);
    bool giveRoomToSave();
    void holdRoomForSaves();
    // Saves are going into room given back since the disk filled.
    bool isSavingIntoHeldRoom() const { return roomGiven; }

private:
    PersistentStore(std::filesystem::path path, std::shared_ptr<const ManagedObjectModel> model,
                    std::unique_ptr<SqliteDatabase> connection);
    static bool check(SqliteDatabase& database, const ManagedObjectModel& model, std::string* error,
                      Failure* failure = nullptr);

    std::filesystem::path path;
    std::shared_ptr<const ManagedObjectModel> objectModel;
    std::unique_ptr<SqliteDatabase> connection;
    bool holdsRoom = false;
    bool roomWhole = false;
    bool roomGiven = false;
};

} // namespace quorvane
