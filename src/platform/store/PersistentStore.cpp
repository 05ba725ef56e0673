/*
 * Opens and verifies SQLite store files against an object model, and classifies each failure into
 * a Failure kind for the caller. open creates the schema only for a file it has just made, checks
 * integrity, model version and schema, then sets the journal mode. In WAL mode it also lowers
 * synchronous to NORMAL, records log ownership and holds a reserve file of disk room that saves
 * can draw on. The remaining factories build in-memory stores, either copied from a file
 * (optionally migrated) or empty, and read a file's version without opening it as a store.
 */
#include "platform/store/PersistentStore.h"

#include <sqlite3.h>

#include "platform/foundation/DiskSpace.h"
#include "platform/foundation/RegularFile.h"

#include "platform/store/ErrorOut.h"
#include "platform/store/StoreMigrator.h"
#include "platform/store/StoreSchema.h"
#include "platform/store/WriteAheadLogCheck.h"

namespace quorvane {

namespace {
// Callers pass a null pointer when they do not want the kind.
void setFailure(PersistentStore::Failure* failure, PersistentStore::Failure kind)
{
    if (failure) {
        *failure = kind;
    }
}

bool setJournalMode(SqliteDatabase& database, PersistentStore::JournalMode mode, std::string* error)
{
    const std::string wanted = mode == PersistentStore::JournalMode::Wal ? "wal" : "delete";
    SqliteStatement statement = database.prepare("PRAGMA journal_mode = " + wanted, error);
    if (statement.step() != SqliteStatement::StepResult::Row) {
        setError(error, "could not set the journal mode: " + database.errorMessage());
        return false;
    }
    if (statement.columnText(0).value_or("") != wanted) {
        setError(error, "the store refused the journal mode " + wanted);
        return false;
    }
    return true;
}
} // namespace

PersistentStore::PersistentStore(std::filesystem::path path, std::shared_ptr<const ManagedObjectModel> model,
                                 std::unique_ptr<SqliteDatabase> connection)
    : path(std::move(path)), objectModel(std::move(model)), connection(std::move(connection))
{}

PersistentStore::Failure PersistentStore::failureForResultCode(int resultCode)
{
    // Masking drops an extended result code to its primary one: SQLITE_BUSY_SNAPSHOT, 517, becomes
    // 5, SQLITE_BUSY, and so reads as Locked.
    switch (resultCode & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return Failure::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Failure::Locked;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Failure::ReadOnly;
    default:
        return Failure::Unavailable;
    }
}

// Checks run from cheapest to most specific: page integrity, then model version, then schema. The
// first problem found decides the Failure kind.
bool PersistentStore::check(SqliteDatabase& database, const ManagedObjectModel& model, std::string* error,
                            Failure* failure)
{
    // A damaged or truncated file can still show a valid header; reading every
    // page once finds it before any learner data is written into it.
    SqliteStatement integrity = database.prepare("PRAGMA quick_check(1)", error);
    if (integrity.step() != SqliteStatement::StepResult::Row) {
        setError(error, "the store cannot be read: " + database.errorMessage());
        setFailure(failure, failureForResultCode(database.errorCode()));
        return false;
    }
    // With a limit of 1, quick_check reports at most one problem; a clean file yields the single
    // row "ok".
    if (integrity.columnText(0).value_or("") != "ok") {
        setError(error, "the store is damaged: " + integrity.columnText(0).value_or(""));
        setFailure(failure, Failure::Damaged);
        return false;
    }
    const auto version = database.userVersion(error);
    if (!version) {
        setFailure(failure, failureForResultCode(database.errorCode()));
        return false;
    }
    if (*version != model.version()) {
        setError(error,
                 "the store is of model version " + std::to_string(*version) + ", not "
                     + std::to_string(model.version()));
        // The direction of the mismatch tells the caller whether the file came from a later game
        // or needs migrating up.
        setFailure(failure, *version > model.version() ? Failure::NewerVersion : Failure::OlderVersion);
        return false;
    }
    if (StoreSchema::isCompatible(database, model, error)) {
        return true;
    }
    // Busy while reading the schema says nothing about the file itself.
    const Failure kind = failureForResultCode(database.errorCode());
    setFailure(failure, kind == Failure::Locked ? Failure::Locked : Failure::Damaged);
    return false;
}

std::shared_ptr<PersistentStore> PersistentStore::open(const std::filesystem::path& path,
                                                       std::shared_ptr<const ManagedObjectModel> model,
                                                       JournalMode mode, std::string* error, Failure* failure)
{
    // Every early return that names no kind of its own reports Unavailable.
    setFailure(failure, Failure::Unavailable);
    if (!model) {
        setError(error, "no model");
        return nullptr;
    }
    std::error_code ignored;
    // Asked before opening, because opening in ReadWriteCreate mode makes the file and would hide
    // that it was new.
    const bool existed = std::filesystem::exists(path, ignored);
    int resultCode = SQLITE_OK;
    auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::ReadWriteCreate, error, &resultCode);
    if (!database) {
        setFailure(failure, failureForResultCode(resultCode));
        return nullptr;
    }
    // Only a file made just now gets the empty schema; an existing empty or
    // damaged file is reported, so the caller can replace it. An existing
    // file is checked before the journal mode is set, which writes its
    // header: a file set aside as damaged keeps the bytes it had.
    if (!existed) {
        if (!StoreSchema::create(*database, *model, error)) {
            setFailure(failure, failureForResultCode(database->errorCode()));
            return nullptr;
        }
    }
    if (!check(*database, *model, error, failure)) {
        return nullptr;
    }
    // Only WAL mode lowers synchronous; the delete journal keeps the connection's default.
    if (!setJournalMode(*database, mode, error)
        || (mode == JournalMode::Wal && !database->execute("PRAGMA synchronous = NORMAL", error))) {
        setFailure(failure, failureForResultCode(database->errorCode()));
        return nullptr;
    }
    if (mode == JournalMode::Wal) {
        WriteAheadLogCheck::recordOwnership(*database, path);
    }
    auto store = std::shared_ptr<PersistentStore>(new PersistentStore(path, std::move(model), std::move(database)));
    // Only a WAL store holds disk room; holdsRoom stays false otherwise, so the room calls below
    // do nothing.
    if (mode == JournalMode::Wal) {
        store->holdsRoom = true;
        store->holdRoomForSaves();
    }
    return store;
}

std::filesystem::path PersistentStore::roomPath(const std::filesystem::path& store)
{
    // A hidden file beside the store: "/a/game.sqlite" gives "/a/.game.sqlite.room".
    return store.parent_path() / ("." + store.filename().string() + ".room");
}

bool PersistentStore::giveRoomToSave()
{
    // False when this store holds no room or the release frees nothing. Otherwise the reserve is
    // marked no longer whole and as having given room.
    if (!holdsRoom || DiskSpace::releaseRoom(roomPath(path), DiskSpace::kSaveRoomStepBytes) == 0) {
        return false;
    }
    roomWhole = false;
    roomGiven = true;
    return true;
}

void PersistentStore::holdRoomForSaves()
{
    if (!holdsRoom || roomWhole) {
        return;
    }
    // Refills only a reserve that is not whole. roomGiven is cleared only when the refill
    // succeeds, so a failed refill is tried again on the next call.
    roomWhole = DiskSpace::holdRoom(roomPath(path), DiskSpace::kSaveRoomBytes);
    if (roomWhole) {
        roomGiven = false;
    }
}

std::shared_ptr<PersistentStore> PersistentStore::openInMemoryCopy(const std::filesystem::path& path,
                                                                   std::shared_ptr<const ManagedObjectModel> model,
                                                                   const StoreMigrator* migrator, std::string* error,
                                                                   bool throughLog)
{
    if (!model) {
        setError(error, "no model");
        return nullptr;
    }
    auto database = SqliteDatabase::openInMemory(error);
    // The copy is read from the file into memory; throughLog is passed on to copyFrom with the
    // source path.
    if (!database || !database->copyFrom(path, error, throughLog)) {
        return nullptr;
    }
    // The migrator must bring the copy up to this model's version, since the check that follows
    // rejects any other version.
    if (migrator && !migrator->migrate(*database, {}, error)) {
        return nullptr;
    }
    // Called without a Failure pointer, so callers get only the error text. The store has an empty
    // path.
    if (!check(*database, *model, error)) {
        return nullptr;
    }
    return std::shared_ptr<PersistentStore>(new PersistentStore({}, std::move(model), std::move(database)));
}

std::shared_ptr<PersistentStore> PersistentStore::openEmptyInMemory(std::shared_ptr<const ManagedObjectModel> model,
                                                                    std::string* error)
{
    if (!model) {
        setError(error, "no model");
        return nullptr;
    }
    auto database = SqliteDatabase::openInMemory(error);
    // A fresh schema is trusted as made, so no check follows.
    if (!database || !StoreSchema::create(*database, *model, error)) {
        return nullptr;
    }
    return std::shared_ptr<PersistentStore>(new PersistentStore({}, std::move(model), std::move(database)));
}

std::optional<PersistentStore::Metadata> PersistentStore::metadataForStoreAt(const std::filesystem::path& path,
                                                                             std::string* error, Failure* failure)
{
    std::error_code ignored;
    // is_regular_file follows links, so a link to a regular file passes here.
    if (!std::filesystem::is_regular_file(path, ignored)) {
        setError(error, "no store file at " + path.string());
        setFailure(failure, Failure::Unavailable);
        return std::nullopt;
    }
    int resultCode = SQLITE_OK;
    // Through a link (an installed seed may be one) only the file itself is
    // read: nothing is made beside what it points to.
    const auto mode = RegularFile::kindAt(path) == RegularFile::Kind::Link ? SqliteDatabase::OpenMode::Immutable
                                                                           : SqliteDatabase::OpenMode::ReadOnly;
    auto database = SqliteDatabase::open(path, mode, error, &resultCode);
    if (!database) {
        setFailure(failure, failureForResultCode(resultCode));
        return std::nullopt;
    }
    // Only the stored version is read; the file is not checked for damage or schema.
    const auto version = database->userVersion(error);
    if (!version) {
        setFailure(failure, failureForResultCode(database->errorCode()));
        return std::nullopt;
    }
    return Metadata{*version};
}

std::optional<int> PersistentStore::storeVersionAt(const std::filesystem::path& path, const ModelOfVersion& modelOf,
                                                   std::string* error, SqliteDatabase::OpenMode mode)
{
    std::error_code status;
    // symlink_status does not follow links, so unlike metadataForStoreAt a link is rejected here.
    if (std::filesystem::symlink_status(path, status).type() != std::filesystem::file_type::regular) {
        setError(error, path.string() + " is not a regular file");
        return std::nullopt;
    }
    auto database = SqliteDatabase::open(path, mode, error);
    if (!database) {
        return std::nullopt;
    }
    const auto version = database->userVersion(error);
    if (!version) {
        return std::nullopt;
    }
    // modelOf maps a stored version to its model; null means the version is unknown.
    const auto model = modelOf(*version);
    if (!model) {
        setError(error, "it is of model version " + std::to_string(*version) + ", which this game does not know");
        return std::nullopt;
    }
    // The file is checked against the model of its own version, so an older but intact store
    // passes.
    if (!check(*database, *model, error)) {
        return std::nullopt;
    }
    return version;
}

} // namespace quorvane
