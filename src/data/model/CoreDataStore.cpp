#include "data/model/CoreDataStore.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>

#include <spdlog/spdlog.h>

#include "data/model/DamagedStoreCopies.h"
#include "data/model/GameLog.h"
#include "data/model/QuorvaneModel.h"
#include "data/model/Student.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DiskSpace.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/DamagedStoreReader.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/QueryCompiler.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/StoreFileCopy.h"
#include "platform/store/StoreMigrator.h"
#include "platform/store/WriteAheadLogCheck.h"

namespace quorvane {

namespace fs = std::filesystem;

namespace {
std::unique_ptr<CoreDataStore>& sharedInstance()
{
    static std::unique_ptr<CoreDataStore> instance;
    return instance;
}

// Through a temporary file renamed into place, so a disk that fills up
// halfway leaves no partial (or empty) store behind, and the log says the
// disk is full rather than naming an input/output error.
bool copyFile(const fs::path& from, const fs::path& to)
{
    const std::optional<std::string> bytes = FileLocations::readFile(from);
    if (!bytes) {
        spdlog::warn("Could not read {} to copy it to {}", from.string(), to.string());
        return false;
    }
    return FileLocations::writeFileAtomically(to, *bytes);
}

// The date and time a file was last written, as local text for a person.
std::string modificationTimeText(const fs::path& path)
{
    std::error_code error;
    const auto written = fs::last_write_time(path, error);
    if (error) {
        return "unknown";
    }
    const std::time_t when = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(written)));
    std::tm parts{};
    localtime_r(&when, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return text;
}

// The game's model of a version a store file says it has (null for one it
// does not know): what a copy must hold to be put back.
std::shared_ptr<const ManagedObjectModel> ourModel(int version)
{
    return QuorvaneModel::model(version);
}

void removeIfPresent(const fs::path& path)
{
    std::error_code error;
    if (fs::exists(path, error) && !fs::remove(path, error)) {
        spdlog::warn("Could not remove {}: {}", path.string(), error.message());
    }
}
} // namespace

CoreDataStore& CoreDataStore::defaultStore()
{
    auto& instance = sharedInstance();
    if (!instance) {
        instance.reset(new CoreDataStore());
    }
    return *instance;
}

std::shared_ptr<ManagedObjectContext> CoreDataStore::mainQueueContext()
{
    return defaultStore().getMainQueueContext();
}

std::shared_ptr<ManagedObjectContext> CoreDataStore::defaultContext()
{
    if (auto registered = ManagedObjectContext::defaultContext()) {
        return registered;
    }
    return mainQueueContext();
}

void CoreDataStore::resetDefaultStoreForTesting()
{
    if (auto& instance = sharedInstance(); instance && instance->context) {
        instance->context->releaseStore();
    }
    sharedInstance().reset();
    ManagedObjectContext::setDefaultContext(nullptr);
}

std::shared_ptr<ManagedObjectContext> CoreDataStore::getMainQueueContext()
{
    if (!context) {
        auto store = persistentStoreCoordinator(false);
        // Opening may have ended in a reset that made a context already.
        if (!context) {
            auto created = ManagedObjectContext::create(std::move(store));
            registerDefaultContextWithModels(created);
            context = std::move(created);
        }
        tellIfNoLastGoodCopyKept();
    }
    return context;
}

std::shared_ptr<const ManagedObjectModel> CoreDataStore::managedObjectModel()
{
    if (!model) {
        model = QuorvaneModel::model();
    }
    return model;
}

std::vector<fs::path> CoreDataStore::persistentStoreURL() const
{
    const fs::path documents = FileLocations::documentsDirectory();
    return {documents / kStoreFileName, documents / kStoreSharedMemoryFileName, documents / kStoreLogFileName};
}

std::optional<fs::path> CoreDataStore::seedResource(const std::string& type) const
{
    return Bundle::mainBundle().pathForResource(kStoreName, type, kSeedFolder);
}

void CoreDataStore::bootstrapPersistantStoreIfRequired(bool force)
{
    const auto seedMain = seedResource("sqlite");
    const auto locations = persistentStoreURL();
    std::error_code error;
    // A link there is not the game's file, even one that leads nowhere: the
    // open refuses it rather than the seed replacing it.
    const bool storeExists = fs::exists(fs::symlink_status(locations[0], error));
    if (!((seedMain && !storeExists) || force)) {
        return;
    }

    FileLocations::ensureDirectory(locations[0].parent_path());
    if (seedMain) {
        copyFile(*seedMain, locations[0]);
    } else {
        spdlog::warn("No seed store among the resources");
    }
    // A shared-memory file or log left from an earlier store must not be
    // applied to the fresh copy: SQLite would replay the old log into it.
    if (const auto seedSharedMemory = seedResource("sqlite-shm")) {
        copyFile(*seedSharedMemory, locations[1]);
    } else {
        removeIfPresent(locations[1]);
    }
    if (const auto seedLog = seedResource("sqlite-wal")) {
        copyFile(*seedLog, locations[2]);
    } else {
        removeIfPresent(locations[2]);
    }
}

std::optional<PersistentStore::Metadata> CoreDataStore::sourceMetadata(std::string* error)
{
    // The version is read through the log: a foreign one would answer for
    // another store.
    setAsideWhatIsNotAFile();
    setForeignLogAside();
    PersistentStore::Failure failure = PersistentStore::Failure::Unavailable;
    auto metadata = PersistentStore::metadataForStoreAt(persistentStoreURL()[0], error, &failure);
    metadataFoundInUse = !metadata && failure == PersistentStore::Failure::Locked;
    return metadata;
}

bool CoreDataStore::isMigrationNeeded()
{
    const auto metadata = sourceMetadata();
    const bool needed = metadata && metadata->modelVersion != QuorvaneModel::kCurrentVersion;
    spdlog::info("isMigrationNeeded: {}", needed ? 1 : 0);
    return needed;
}

bool CoreDataStore::migrate(std::string* error)
{
    std::string reason;
    const auto metadata = sourceMetadata(&reason);
    // A newer game's file is never stepped, and a file the game may not
    // write is never touched: the open that follows says why.
    if (metadata && metadata->modelVersion > QuorvaneModel::kCurrentVersion) {
        reason = "the store is of model version " + std::to_string(metadata->modelVersion) + ", newer than "
            + std::to_string(QuorvaneModel::kCurrentVersion) + "; it is not migrated";
    } else if (const auto refusal = refusalToWrite()) {
        reason = refusal->reason + "; it is not migrated";
    } else if (metadataFoundInUse) {
        reason = "the store is in use by another program; it is not migrated";
    } else {
        reason.clear();
    }
    if (!reason.empty()) {
        spdlog::warn("{}", reason);
        if (error) {
            *error = reason;
        }
        return false;
    }
    setForeignLogAside();
    if (fileProtected) {
        if (error) {
            *error = "a log beside the store that is not its own could not be set aside; it is not migrated";
        }
        return false;
    }
    keepCopyBeforeMigration();
    const bool migrated = QuorvaneModel::migrator().migrateStoreAt(
        persistentStoreURL()[0], [](double progress) { spdlog::info("migration progress: {:f}", progress); }, &reason);
    if (migrated) {
        spdlog::info("migration complete");
    } else {
        spdlog::error("The store could not be migrated: {}", reason);
    }
    if (error) {
        *error = reason;
    }
    return migrated;
}

std::shared_ptr<PersistentStore> CoreDataStore::persistentStoreCoordinator(bool retry)
{
    if (coordinator || storeInUse) {
        return coordinator;
    }
    const fs::path location = persistentStoreURL()[0];
    setAsideWhatIsNotAFile();
    if (const auto refusal = refusalToWrite()) {
        return runInMemory(refusal->message, refusal->reason);
    }

    setForeignLogAside();
    if (fileProtected) {
        return runInMemory(kUnavailableStoreMessage, "a log beside it that is not its own could not be set aside");
    }
    // One read of the version decides the journal mode and spots a newer
    // game's file before anything opens it for writing.
    if (metadataFoundInUse) {
        return markInUse("it was in use when its version was read");
    }
    std::string error;
    PersistentStore::Failure failure = PersistentStore::Failure::Unavailable;
    const auto metadata = PersistentStore::metadataForStoreAt(location, &error, &failure);
    if (!metadata && failure == PersistentStore::Failure::Locked) {
        return markInUse(error);
    }
    if (metadata && metadata->modelVersion > QuorvaneModel::kCurrentVersion) {
        return runInMemory(kNewerStoreMessage,
                           "it was saved by a newer version of the game (model version "
                               + std::to_string(metadata->modelVersion) + ", ours is "
                               + std::to_string(QuorvaneModel::kCurrentVersion) + ")");
    }
    const bool migrationNeeded = metadata && metadata->modelVersion != QuorvaneModel::kCurrentVersion;
    const auto mode = migrationNeeded ? PersistentStore::JournalMode::Delete : PersistentStore::JournalMode::Wal;

    // SQLite deletes the write-ahead log of a file it closes, even of one it
    // finds damaged; a copy keeps the log for setting aside with its file.
    keepLogBeforeOpening();
    if (auto store = PersistentStore::open(location, managedObjectModel(), mode, &error, &failure)) {
        removeKeptLog();
        coordinator = std::move(store);
        return coordinator;
    }
    spdlog::error("#####Error: {}", error);
    if (failure != PersistentStore::Failure::Damaged && failure != PersistentStore::Failure::OlderVersion) {
        removeKeptLog();
    }
    switch (failure) {
    case PersistentStore::Failure::Locked:
        return markInUse(error);
    case PersistentStore::Failure::NewerVersion:
        return runInMemory(kNewerStoreMessage, error);
    case PersistentStore::Failure::ReadOnly:
        return runInMemory(kReadOnlyStoreMessage, error);
    case PersistentStore::Failure::Unavailable:
        return runInMemory(kUnavailableStoreMessage, error);
    case PersistentStore::Failure::Damaged:
    case PersistentStore::Failure::OlderVersion:
        break;
    }
    // Only a damaged file, or one that no migration could bring up to date,
    // is replaced.
    if (retry) {
        return runInMemory(kNoStoreMessage, "even a fresh copy of the seed could not be opened: " + error);
    }
    // Version 0 is an empty file or one no game made: damage, not an upgrade.
    const bool upgradeFailed =
        failure == PersistentStore::Failure::OlderVersion && metadata && metadata->modelVersion > 0;
    return refreshPersistenceStore(true, upgradeFailed ? RefreshCause::UpgradeFailed : RefreshCause::Damaged);
}

std::optional<CoreDataStore::Refusal> CoreDataStore::refusalToWrite() const
{
    const fs::path location = persistentStoreURL()[0];
    std::error_code error;
    // A link is not followed: what it points to is not the game's to write.
    const fs::file_status status = fs::symlink_status(location, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return Refusal{kNotAFileMessage, location.string() + " is " + RegularFile::describe(location) + ", not a file"};
    }
    if (!notAFileBeside.empty()) {
        return Refusal{kNotAFileMessage, notAFileBeside};
    }
    if (fs::exists(status) && !FileLocations::isWritable(location)) {
        return Refusal{kReadOnlyStoreMessage, location.string() + " is read-only"};
    }
    // The journal and the write-ahead log are made beside the file.
    if (!FileLocations::isWritable(location.parent_path())) {
        return Refusal{kReadOnlyFolderMessage, "the folder " + location.parent_path().string() + " is read-only"};
    }
    // The seed could not be copied for want of space: opening would leave an
    // empty file that the next start takes for a damaged store. The child
    // is told by the full-disk alert, not a second one.
    if (!fs::exists(status) && seedResource("sqlite") && DiskSpace::isFull()) {
        return Refusal{nullptr,
                       "the disk of " + location.parent_path().string()
                           + " is full, so the seed store "
                             "could not be copied there"};
    }
    return std::nullopt;
}

std::shared_ptr<PersistentStore> CoreDataStore::runInMemory(const char* message, const std::string& reason)
{
    fileProtected = true;
    // A file that can be read but not written still shows its learners.
    // Which copy the launch plays on is known before it is said, so one
    // line says it.
    std::shared_ptr<PersistentStore> copy;
    std::string unread;
    if (message == kReadOnlyStoreMessage || message == kReadOnlyFolderMessage) {
        std::string error;
        copy = PersistentStore::openInMemoryCopy(persistentStoreURL()[0], managedObjectModel(),
                                                 &QuorvaneModel::migrator(), &error);
        if (!copy) {
            unread = "; it cannot be read either (" + error + ")";
        }
    }
    if (copy) {
        spdlog::error("The store {} is left untouched: {}. This launch shows the learners of that file from a copy "
                      "in memory; nothing played is saved",
                      persistentStoreURL()[0].string(), reason);
    } else {
        spdlog::error("The store {} is left untouched: {}{}. This launch runs on an in-memory copy of the seed; "
                      "nothing played is saved",
                      persistentStoreURL()[0].string(), reason, unread);
    }
    if (message && !inMemoryAlertShown) {
        inMemoryAlertShown = true;
        AlertCenter::defaultCenter().showAlert({kInMemoryAlertTitle, message, {kResetAlertButton}});
    }
    coordinator = copy ? std::move(copy) : openInMemorySeed();
    return coordinator;
}

std::shared_ptr<PersistentStore> CoreDataStore::openInMemorySeed()
{
    // Running with no store at all would fail every fetch and lose every save;
    // a copy of the seed in memory keeps the game playable for this launch.
    std::string error;
    if (const auto seed = seedResource("sqlite")) {
        if (auto store =
                PersistentStore::openInMemoryCopy(*seed, managedObjectModel(), &QuorvaneModel::migrator(), &error)) {
            return store;
        }
        spdlog::error("The seed store could not be read: {}", error);
    }
    if (auto store = PersistentStore::openEmptyInMemory(managedObjectModel(), &error)) {
        return store;
    }
    spdlog::critical("No in-memory store could be made: {}", error);
    return nullptr;
}

std::shared_ptr<PersistentStore> CoreDataStore::markInUse(const std::string& reason)
{
    storeInUse = true;
    fileProtected = true;
    spdlog::error("The store {} is in use by another program ({}); it is left untouched and the game ends",
                  persistentStoreURL()[0].string(), reason);
    return nullptr;
}

bool CoreDataStore::isRunningInMemory() const
{
    return coordinator && coordinator->isInMemory();
}

std::shared_ptr<PersistentStore> CoreDataStore::refreshPersistenceStore(bool retry)
{
    return refreshPersistenceStore(retry, RefreshCause::Damaged);
}

std::shared_ptr<PersistentStore> CoreDataStore::refreshPersistenceStore(bool retry, RefreshCause cause)
{
    if (storeInUse) {
        return nullptr;
    }
    // A seed that does not open leaves nothing to refresh from: every
    // refresh would apologise again and fail again. The launch runs in
    // memory, told once.
    if (const auto seed = seedResource("sqlite"); seed && !PersistentStore::metadataForStoreAt(*seed)) {
        if (coordinator) {
            return coordinator;
        }
        return runInMemory(kNoStoreMessage,
                           "the game's own seed store " + seed->string()
                               + " cannot be read, so the store cannot be refreshed from it");
    }
    if (fileProtected) {
        // The file is not ours to replace this launch: only the in-memory
        // copy starts again, and nothing of the file is lost.
        releaseFields();
        spdlog::warn("The in-memory store starts again; the file {} is left untouched",
                     persistentStoreURL()[0].string());
        return persistentStoreCoordinator(retry);
    }
    reset();
    std::optional<std::string> restoredFrom;
    if (cause != RefreshCause::MissingReferenceData) {
        restoredFrom = restoreLastGoodCopy();
    }
    if (!restoredFrom) {
        bootstrapPersistantStoreIfRequired(true);
    }
    if (cause == RefreshCause::MissingReferenceData) {
        spdlog::warn("The store lacked reference data and held no learner: it is replaced by the seed");
        return persistentStoreCoordinator(retry);
    }
    std::string message = cause == RefreshCause::UpgradeFailed ? kResetAlertMessage : kDamagedAlertOpening;
    message += "\n\n";
    message += restoredFrom ? kRestoredAlertText + *restoredFrom + kRestoredAlertTail : kNotRestoredAlertText;
    // A copy holding nothing of a learner may have been pruned at once.
    if (isStillInFolder(lastSetAsideName)) {
        message += "\n\n";
        message += kKeptCopyAlertText + lastSetAsideName;
    }
    for (const std::string& name : copiesSetAside) {
        if (isStillInFolder(name)) {
            message += "\n\n";
            message += kCopySetAsideAlertText + name;
        }
    }
    spdlog::error("The store {} was {}; {}{}", persistentStoreURL()[0].string(),
                  cause == RefreshCause::UpgradeFailed ? "not brought up to date" : "damaged",
                  restoredFrom ? "its last good copy of " + *restoredFrom + " was put back" : "the seed replaces it",
                  lastSetAsideName.empty() ? std::string() : "; the old file is kept as " + lastSetAsideName);
    AlertCenter::defaultCenter().showAlert({kResetAlertTitle, message, {kResetAlertButton}});
    return persistentStoreCoordinator(retry);
}

fs::path CoreDataStore::lastGoodCopyPath() const
{
    const fs::path main = persistentStoreURL()[0];
    return main.string() + kLastGoodSuffix;
}

fs::path CoreDataStore::preMigrationCopyPath() const
{
    const fs::path main = persistentStoreURL()[0];
    return main.string() + kPreMigrationSuffix;
}

bool CoreDataStore::keepLastGoodCopy()
{
    if (!coordinator || coordinator->isInMemory() || fileProtected) {
        return false;
    }
    const fs::path copy = lastGoodCopyPath();
    std::string error;
    const bool kept = clearForNewCopy(copy, &error) && StoreFileCopy::write(coordinator->database(), copy, &error);
    if (kept) {
        spdlog::info("The store is kept as its last good copy {}", copy.string());
    } else {
        spdlog::error("No last good copy of the store could be kept as {}: {}", copy.string(), error);
    }
    rememberLastGoodCopyKept(kept);
    return kept;
}

void CoreDataStore::keepCopyBeforeMigration()
{
    // The file as it is now is the newest state of the learners; a failed
    // step must be able to go back to it. An empty or foreign file is no
    // copy at all, and the last good copy is never the one replaced.
    const fs::path location = persistentStoreURL()[0];
    std::string error;
    // Read through its log: that is what the copy holds.
    const auto version =
        PersistentStore::storeVersionAt(location, ourModel, &error, SqliteDatabase::OpenMode::ReadOnly);
    if (!version) {
        spdlog::warn("No copy of the store is kept before it is migrated: {}", error);
        return;
    }
    const fs::path copy = preMigrationCopyPath();
    if (clearForNewCopy(copy, &error) && StoreFileCopy::write(location, copy, &error)) {
        spdlog::info("The store of model version {} is kept as {} before it is migrated", *version, copy.string());
    } else {
        spdlog::warn("No copy of the store could be kept before it is migrated: {}", error);
    }
}

bool CoreDataStore::clearForNewCopy(const fs::path& copy, std::string* error)
{
    std::error_code failure;
    const fs::file_status status = fs::symlink_status(copy, failure);
    if (!fs::exists(status)) {
        return true;
    }
    if (fs::is_symlink(status)) {
        // The copy is renamed over the link itself; the file it points to is
        // not the game's and stays as it is.
        spdlog::warn("The link {} is replaced by a copy of the store; what it points to is left alone", copy.string());
        return true;
    }
    // A FIFO, socket or device goes aside as at every other name.
    if (!fs::is_regular_file(status) && !RegularFile::clearForFile(copy)) {
        *error = copy.string() + " is " + RegularFile::describe(copy) + ", not a file; it is left alone";
        return false;
    }
    if (RegularFile::kindAt(copy) == RegularFile::Kind::Missing) {
        return true;
    }
    std::string reason;
    if (PersistentStore::storeVersionAt(copy, ourModel, &reason) || setCopyAside(copy, reason)) {
        return true;
    }
    *error = copy.string() + " is not a store of ours (" + reason + ") and could not be set aside";
    return false;
}

std::optional<std::string> CoreDataStore::setCopyAside(const fs::path& copy, const std::string& reason)
{
    // Under the damaged name, so the rule that keeps damaged stores holding
    // learners keeps it too; a newer game's copy (met after a downgrade) is
    // that game's, kept under a name of its own that no pruning touches.
    const fs::path main = persistentStoreURL()[0];
    const auto header = DamagedStoreReader::headerOf(copy);
    const int newerVersion = header && header->userVersion > QuorvaneModel::kCurrentVersion ? header->userVersion : 0;
    const fs::path target = main.string()
        + (newerVersion > 0 ? damagedStamp(main, kNewerCopySuffix + std::to_string(newerVersion) + "-")
                            : damagedStamp(main));
    std::error_code error;
    fs::rename(copy, target, error);
    if (error) {
        spdlog::error("The copy {} is not a store of ours ({}) and could not be set aside as {}: {}", copy.string(),
                      reason, target.string(), error.message());
        return std::nullopt;
    }
    if (newerVersion > 0) {
        // Met again at each launch after the newer game wrote it: the newest
        // of a version is that game's latest, and is enough.
        const std::string sameVersion =
            main.filename().string() + kNewerCopySuffix + std::to_string(newerVersion) + "-";
        int older = 0;
        for (const auto& entry : fs::directory_iterator(main.parent_path(), error)) {
            const std::string name = entry.path().filename().string();
            if (entry.path() != target && name.size() > sameVersion.size() && name.rfind(sameVersion, 0) == 0
                && std::isdigit(static_cast<unsigned char>(name[sameVersion.size()])) != 0
                && RegularFile::kindAt(entry.path()) == RegularFile::Kind::File && fs::remove(entry.path(), error)) {
                ++older;
            }
        }
        spdlog::warn("The copy {} is of model version {}, a newer game's; it is kept as {} for that game{}",
                     copy.string(), newerVersion, target.string(),
                     older > 0 ? ", in place of the older copy of that version" : "");
        return target.filename().string();
    }
    spdlog::warn("The copy {} is not a store of ours ({}); it is kept as {}", copy.string(), reason, target.string());
    keepNewestDamagedStores();
    return target.filename().string();
}

void CoreDataStore::rememberLastGoodCopyKept(bool kept)
{
    UserDefaults& settings = UserDefaults::standardUserDefaults();
    if (!kept) {
        settings.setBool(kLastGoodCopyFailedKey, true);
        return;
    }
    // A later failure is told again.
    for (const char* key : {kLastGoodCopyFailedKey, kLastGoodCopyFailureToldKey}) {
        if (settings.hasKey(key)) {
            settings.removeObjectForKey(key);
        }
    }
}

void CoreDataStore::tellIfNoLastGoodCopyKept()
{
    if (lastGoodCopyChecked || !coordinator || coordinator->isInMemory() || fileProtected) {
        return;
    }
    lastGoodCopyChecked = true;
    const fs::path copy = lastGoodCopyPath();
    std::error_code error;
    const fs::file_status status = fs::symlink_status(copy, error);
    // A link is replaced by the copy at exit, and a FIFO, socket or device
    // set aside; a folder stays.
    const bool blocked = fs::is_directory(status);
    UserDefaults& settings = UserDefaults::standardUserDefaults();
    if (!blocked && !settings.boolForKey(kLastGoodCopyFailedKey)) {
        return;
    }
    const std::string why =
        blocked ? copy.string() + " is a folder, not a file" : "the last clean exit could not write it";
    if (settings.boolForKey(kLastGoodCopyFailureToldKey)) {
        spdlog::warn("Still no last good copy of the store can be kept: {} (told before)", why);
        return;
    }
    settings.setBool(kLastGoodCopyFailureToldKey, true);
    spdlog::error("No last good copy of the store can be kept: {}. A damage would lose what was played since the "
                  "store was last kept; the person is told once",
                  why);
    AlertCenter::defaultCenter().showAlert({kNoLastGoodCopyAlertTitle,
                                            std::string(kNoLastGoodCopyAlertText) + copy.filename().string(),
                                            {kResetAlertButton}});
}

std::optional<std::int64_t> CoreDataStore::refillFromSeed(const std::string& entityName)
{
    const auto seed = seedResource("sqlite");
    const auto store = persistentStoreCoordinator(false);
    const EntityDescription* entity = store ? store->model().entity(entityName) : nullptr;
    if (!seed || !entity) {
        spdlog::error("The table of {} cannot be refilled: no {}", entityName, seed ? "store" : "seed");
        return std::nullopt;
    }
    SqliteDatabase& database = store->database();
    const std::string table = QueryCompiler::quote(entity->root().name());
    std::string error;
    SqliteStatement attach = database.prepare("ATTACH DATABASE ?1 AS seed", &error);
    if (!attach.isValid() || !attach.bindText(1, seed->string())
        || attach.step() != SqliteStatement::StepResult::Done) {
        spdlog::error("The seed {} could not be read to refill {}: {}", seed->string(), entityName,
                      database.errorMessage());
        return std::nullopt;
    }
    // Columns of both files: a migrated store may order them differently.
    const auto columnsOf = [&](const char* schema) {
        std::vector<std::string> names;
        SqliteStatement info = database.prepare(std::string("PRAGMA ") + schema + ".table_info(" + table + ")", &error);
        while (info.step() == SqliteStatement::StepResult::Row) {
            names.push_back(info.columnText(1).value_or(""));
        }
        return names;
    };
    const auto seedColumns = columnsOf("seed");
    std::string columns;
    for (const auto& name : columnsOf("main")) {
        if (std::find(seedColumns.begin(), seedColumns.end(), name) != seedColumns.end()) {
            columns += (columns.empty() ? "" : ", ") + QueryCompiler::quote(name);
        }
    }
    std::optional<std::int64_t> added;
    if (!columns.empty()
        && database.execute("INSERT INTO main." + table + " (" + columns + ") SELECT " + columns + " FROM seed." + table
                                + " WHERE NOT EXISTS (SELECT 1 FROM main." + table + ")",
                            &error)) {
        added = database.changes();
    } else {
        spdlog::error("The table of {} could not be refilled from the seed: {}", entityName, error);
    }
    database.execute("DETACH DATABASE seed");
    return added;
}

std::optional<std::string> CoreDataStore::restoreLastGoodCopy()
{
    copiesSetAside.clear();
    struct Candidate {
        fs::path path;
        int version;
        fs::file_time_type written;
    };
    std::vector<Candidate> candidates;
    for (const fs::path& copy : {lastGoodCopyPath(), preMigrationCopyPath()}) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(copy, error);
        if (!fs::exists(status)) {
            continue;
        }
        // What a link points to is not a copy the game made.
        if (!fs::is_regular_file(status)) {
            spdlog::error("The copy {} cannot be put back: it is {}", copy.string(),
                          fs::is_symlink(status) ? "a symbolic link, which is not followed" : "not a regular file");
            continue;
        }
        std::string reason;
        const auto version = PersistentStore::storeVersionAt(copy, ourModel, &reason);
        if (!version) {
            spdlog::error("The copy {} cannot be put back: {}", copy.string(), reason);
            if (auto name = setCopyAside(copy, reason)) {
                copiesSetAside.push_back(*name);
            }
            continue;
        }
        candidates.push_back({copy, *version, fs::last_write_time(copy, error)});
    }
    // The newer copy holds more of what was played; the last good one first
    // when they are of the same moment.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.written > b.written; });
    const auto locations = persistentStoreURL();
    for (const Candidate& candidate : candidates) {
        for (std::size_t i = 1; i < locations.size(); ++i) {
            removeIfPresent(locations[i]);
        }
        std::string error;
        if (!StoreFileCopy::copyBytes(candidate.path, locations[0], &error)) {
            spdlog::error("The copy {} could not be put back: {}", candidate.path.string(), error);
            continue;
        }
        if (candidate.version != QuorvaneModel::kCurrentVersion
            && !QuorvaneModel::migrator().migrateStoreAt(locations[0], {}, &error)) {
            spdlog::error("The copy {} could not be migrated: {}", candidate.path.string(), error);
            removeIfPresent(locations[0]);
            continue;
        }
        const std::string when = modificationTimeText(candidate.path);
        spdlog::warn("The store is put back from its {} copy {} of {}: {} learners, {} answers",
                     candidate.path == lastGoodCopyPath() ? "last good" : "pre-migration", candidate.path.string(),
                     when, StoreFileCopy::rowCount(locations[0], Student::kEntityName).value_or(0),
                     StoreFileCopy::rowCount(locations[0], GameLog::kEntityName).value_or(0));
        return when;
    }
    return std::nullopt;
}

void CoreDataStore::setForeignLogAside()
{
    if (logChecked || refusalToWrite()) {
        return;
    }
    logChecked = true;
    const auto locations = persistentStoreURL();
    std::string reason;
    const auto verdict = WriteAheadLogCheck::check(locations[0], locations[0].parent_path(), &reason);
    if (verdict == WriteAheadLogCheck::Verdict::Undecided) {
        spdlog::warn("The store's log {} could not be judged: {}", locations[2].string(), reason);
    }
    if (verdict != WriteAheadLogCheck::Verdict::Foreign) {
        return;
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char date[32];
    std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &parts);
    const std::string name = locations[2].filename().string() + kForeignLogSuffix + date;
    std::error_code error;
    fs::rename(locations[2], locations[2].parent_path() / name, error);
    if (error) {
        // Left in place it would be applied: nothing may open the store.
        spdlog::error("The foreign log {} could not be set aside: {}", locations[2].string(), error.message());
        fileProtected = true;
        return;
    }
    // Its shared-memory file describes the foreign log, not the store.
    fs::rename(locations[1], locations[1].parent_path() / (locations[1].filename().string() + kForeignLogSuffix + date),
               error);
    spdlog::error("The log {} beside the store is not its own ({}); it is set aside as {} and the store is opened "
                  "without it",
                  locations[2].string(), reason, name);
    AlertCenter::defaultCenter().showAlert(
        {kForeignLogAlertTitle, std::string(kForeignLogAlertText) + name, {kResetAlertButton}});
}

void CoreDataStore::setAsideWhatIsNotAFile()
{
    const fs::path main = persistentStoreURL()[0];
    // A read-only folder keeps what is there; SQLite is then kept from it
    // (SqliteDatabase refuses such a file), and the store is only read.
    if (besideChecked || !FileLocations::isWritable(main.parent_path())) {
        return;
    }
    besideChecked = true;
    std::vector<fs::path> names;
    for (const char* suffix : SqliteDatabase::kSideFileSuffixes) {
        names.emplace_back(main.string() + suffix);
    }
    const fs::path owner = WriteAheadLogCheck::ownerPath(main);
    names.insert(
        names.end(),
        {owner, owner.string() + StoreFileCopy::kPartialSuffix, PersistentStore::roomPath(main), keptLogPath()});
    // The copies' scratch files: a link there would be renamed into place.
    for (const fs::path& copy : {main, lastGoodCopyPath(), preMigrationCopyPath()}) {
        names.emplace_back(copy.string() + StoreFileCopy::kPartialSuffix);
    }
    // A folder costs only its own file (the room, a copy), except where
    // SQLite needs one; an item that stays would be waited on.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool sqliteOpensIt = i < std::size(SqliteDatabase::kSideFileSuffixes);
        if (!RegularFile::clearForFile(names[i])
            && (sqliteOpensIt || RegularFile::kindAt(names[i]) != RegularFile::Kind::Folder)
            && notAFileBeside.empty()) {
            notAFileBeside = names[i].string() + " is " + RegularFile::describe(names[i]) + ", not a file";
        }
    }
}

void CoreDataStore::reset()
{
    releaseFields();
    spdlog::info("##############Setting the store file aside!!###########");
    moveDbFilesAside();
    spdlog::info("##############The persistence store has been refreshed!###########");
    spdlog::info("!!!!!!!All data shall be refreshed!!!!!!");
}

void CoreDataStore::releaseFields()
{
    spdlog::info("##############Releasing main queue context!###########");
    if (context) {
        if (ManagedObjectContext::defaultContext() == context) {
            ManagedObjectContext::setDefaultContext(nullptr);
        }
        // Records of the old context are not used again; its connection must
        // be closed before the files move.
        context->releaseStore();
        context.reset();
    }
    spdlog::info("##############Releasing managed object model!###########");
    model.reset();
    spdlog::info("##############Releasing persistence store!###########");
    coordinator.reset();
}

fs::path CoreDataStore::keptLogPath() const
{
    const fs::path main = persistentStoreURL()[0];
    return main.parent_path() / ("." + main.filename().string() + "-wal" + kKeptLogSuffix);
}

void CoreDataStore::keepLogBeforeOpening()
{
    const fs::path log = persistentStoreURL()[2];
    if (RegularFile::kindAt(log) != RegularFile::Kind::File) {
        return;
    }
    // Through a new file renamed into place: a link at the copy's name is
    // replaced, never written through.
    std::string error;
    if (!StoreFileCopy::copyBytes(log, keptLogPath(), &error)) {
        spdlog::warn("Could not keep a copy of the store's log {}: {}", log.string(), error);
    }
}

void CoreDataStore::removeKeptLog()
{
    std::error_code error;
    fs::remove(keptLogPath(), error);
}

void CoreDataStore::moveDbFilesAside()
{
    auto locations = persistentStoreURL();
    const std::string stamp = damagedStamp(locations[0]);
    std::error_code error;
    // The log as it was before SQLite opened the file, when a copy was kept.
    const fs::path keptLog = keptLogPath();
    std::optional<fs::path> currentLog;
    if (fs::exists(keptLog, error)) {
        currentLog = locations[2];
        locations[2] = keptLog;
    }
    // The log and shared-memory files keep their suffixes after the new main
    // name, so SQLite opening the copy reads its log too.
    const std::vector<std::string> suffixes = {"", "-shm", "-wal"};
    for (std::size_t i = 0; i < locations.size(); ++i) {
        if (!fs::exists(fs::symlink_status(locations[i], error))) {
            continue;
        }
        const fs::path target = locations[0].string() + stamp + suffixes[i];
        if (i == 0) {
            lastSetAsideName = target.filename().string();
        }
        fs::rename(locations[i], target, error);
        if (error) {
            spdlog::error("The damaged store file {} could not be set aside as {}: {}", locations[i].string(),
                          target.string(), error.message());
        } else {
            spdlog::warn("The damaged store file {} is kept as {}", locations[i].string(), target.string());
        }
    }
    // SQLite's own rewrite of the log is not the learner's data; the seed
    // copy that follows removes it.
    if (currentLog) {
        spdlog::info("The log {} as SQLite left it is dropped with the damaged store", currentLog->string());
    }
    keepNewestDamagedStores();
}

bool CoreDataStore::isStillInFolder(const std::string& name) const
{
    std::error_code error;
    return !name.empty() && fs::exists(fs::symlink_status(persistentStoreURL()[0].parent_path() / name, error));
}

std::string CoreDataStore::damagedStamp(const fs::path& main, const std::string& suffix)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char date[32];
    std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &parts);
    const std::string stamp = suffix + date;
    // Later stores of the same second are numbered after every copy of that
    // second, so names sort in the order the stores were set aside.
    const std::string prefix = main.filename().string() + stamp;
    int last = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(main.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) {
            continue;
        }
        const std::string rest = name.substr(prefix.size());
        int number = 1;
        if (rest.size() >= 5 && rest[0] == '.') {
            number = std::atoi(rest.c_str() + 1);
        }
        last = std::max(last, number);
    }
    if (last == 0) {
        return stamp;
    }
    char sequence[16];
    std::snprintf(sequence, sizeof sequence, ".%04d", last + 1);
    return stamp + sequence;
}

void CoreDataStore::keepNewestDamagedStores()
{
    // The copies of this store and the seed it was made from lay their
    // tables out as the damaged copies did before the damage.
    const fs::path main = persistentStoreURL()[0];
    std::vector<fs::path> stores = {lastGoodCopyPath(), preMigrationCopyPath()};
    if (const auto seed = seedResource("sqlite")) {
        stores.push_back(*seed);
    }
    DamagedStoreCopies::prune(main.parent_path(), main.filename().string() + kDamagedSuffix, stores);
}

void CoreDataStore::registerDefaultContextWithModels(const std::shared_ptr<ManagedObjectContext>& mainContext)
{
    ManagedObjectContext::setDefaultContext(mainContext);
}

} // namespace quorvane
