#include "data/model/CoreDataStore.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

#include <spdlog/spdlog.h>

#include "data/model/DamagedStoreCopies.h"
#include "data/model/GameLog.h"
#include "data/model/LearnerIdentity.h"
#include "data/model/LearnerRemovals.h"
#include "data/model/LearnerTally.h"
#include "data/model/QuorvaneModel.h"
#include "data/model/SetAsideOrder.h"
#include "data/model/Student.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DiskSpace.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Utf8.h"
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

// A moment as local text for a person.
std::string localTimeText(std::time_t when)
{
    std::tm parts{};
    localtime_r(&when, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return text;
}

// The game's own table in each copy it writes, holding the moment it was
// written: a file's time is that of the folder's copy once the folder is
// copied without its times. Shown to a person only; nothing is ordered by it.
constexpr const char* kCopyWrittenTable = "CopyWritten";

// Records the moment of a copy, in one transaction.
bool recordMoment(SqliteDatabase& database, std::string* error)
{
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    if (database.execute(std::string("BEGIN; CREATE TABLE IF NOT EXISTS \"") + kCopyWrittenTable
                             + "\" (pk INTEGER PRIMARY KEY CHECK (pk = 1), writtenAt INTEGER NOT NULL); "
                               "INSERT OR REPLACE INTO \""
                             + kCopyWrittenTable + "\" (pk, writtenAt) VALUES (1, " + std::to_string(now) + "); COMMIT",
                         error)) {
        return true;
    }
    database.execute("ROLLBACK");
    return false;
}

// Records the moment in a copy before it goes into place. A copy that
// cannot take it still goes into place (its date is then its file's time),
// unless the write left part of itself in a log or journal beside the copy,
// which the rename would leave behind.
bool recordMomentWritten(const fs::path& partial, std::string* error)
{
    std::string why;
    auto database = SqliteDatabase::open(partial, SqliteDatabase::OpenMode::ReadWrite, &why);
    if (!database || !recordMoment(*database, &why)) {
        spdlog::warn("The copy {} does not record when it was written ({}): its file's time stands for it",
                     partial.string(), why);
    }
    // Closed: the log is copied back into the file and goes.
    database.reset();
    for (const char* side : {"-wal", "-journal"}) {
        std::error_code failure;
        const fs::path beside = partial.string() + side;
        if (const std::uintmax_t bytes = fs::file_size(beside, failure); !failure && bytes > 0) {
            if (error) {
                *error = "the record of when " + partial.string() + " was written was left in " + beside.string();
            }
            return false;
        }
    }
    return true;
}

// The date and time of what a copy holds, as local text for a person: the
// moment recorded in it when it was written, or the time its file was last
// written (a copy of an earlier game).
std::string copyDateText(const fs::path& copy)
{
    if (auto database = SqliteDatabase::open(copy, SqliteDatabase::OpenMode::Immutable)) {
        SqliteStatement written =
            database->prepare(std::string("SELECT writtenAt FROM \"") + kCopyWrittenTable + "\" WHERE pk = 1");
        if (written.isValid() && written.step() == SqliteStatement::StepResult::Row) {
            return localTimeText(static_cast<std::time_t>(written.columnInteger(0) / 1000));
        }
    }
    std::error_code error;
    const auto written = fs::last_write_time(copy, error);
    if (error) {
        return "unknown";
    }
    return localTimeText(std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(written))));
}

// The game's model of a version a store file says it has (null for one it
// does not know): what a copy must hold to be put back.
std::shared_ptr<const ManagedObjectModel> ourModel(int version)
{
    return QuorvaneModel::model(version);
}

// Up to three logins, escaped, for one log line.
std::string loginsForLog(const LearnerIdentity::Learners& learners)
{
    std::string text;
    std::size_t named = 0;
    for (const auto& [identity, login] : learners) {
        if (named++ == 3) {
            return text + ", ...";
        }
        text += (text.empty() ? "" : ", ") + Utf8::escapedForLog(login);
    }
    return text;
}

// Whether two files hold the same bytes: one file under two names, or
// equal contents (a copy where the file system has no links). Files missing
// or empty are alike; past what a store of the game holds, contents are not
// compared.
bool sameBytes(const fs::path& a, const fs::path& b)
{
    struct stat infoA {};
    struct stat infoB {};
    const bool hasA = ::lstat(a.c_str(), &infoA) == 0 && S_ISREG(infoA.st_mode) && infoA.st_size > 0;
    const bool hasB = ::lstat(b.c_str(), &infoB) == 0 && S_ISREG(infoB.st_mode) && infoB.st_size > 0;
    if (!hasA || !hasB) {
        return hasA == hasB;
    }
    if (infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino) {
        return true;
    }
    if (infoA.st_size != infoB.st_size
        || static_cast<std::uintmax_t>(infoA.st_size) > DamagedStoreReader::kMaxBytesRead) {
        return false;
    }
    std::ifstream inA(a, std::ios::binary);
    std::ifstream inB(b, std::ios::binary);
    std::vector<char> bufferA(64 * 1024);
    std::vector<char> bufferB(bufferA.size());
    while (inA && inB) {
        inA.read(bufferA.data(), static_cast<std::streamsize>(bufferA.size()));
        inB.read(bufferB.data(), static_cast<std::streamsize>(bufferB.size()));
        if (inA.gcount() != inB.gcount()
            || !std::equal(bufferA.begin(), bufferA.begin() + inA.gcount(), bufferB.begin())) {
            return false;
        }
    }
    return inA.eof() && inB.eof();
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
        settleEarlierGameRemovals();
        tellIfNoLastGoodCopyKept();
        tellIfDiskIsFull();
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
    if (!force && finishInterruptedRestore()) {
        return;
    }

    FileLocations::ensureDirectory(locations[0].parent_path());
    // A shared-memory file or log left from an earlier store must not be
    // applied to the fresh copy: SQLite would replay the old log into it.
    // Gone first, so no moment has the new file beside them.
    removeSideFiles();
    if (seedMain) {
        copyFile(*seedMain, locations[0]);
    } else {
        spdlog::warn("No seed store among the resources");
    }
    if (const auto seedSharedMemory = seedResource("sqlite-shm")) {
        copyFile(*seedSharedMemory, locations[1]);
    }
    if (const auto seedLog = seedResource("sqlite-wal")) {
        copyFile(*seedLog, locations[2]);
    }
}

void CoreDataStore::removeSideFiles() const
{
    const fs::path main = persistentStoreURL()[0];
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path side = main.string() + suffix;
        // A folder or device there is not the game's; SQLite refuses it.
        if (RegularFile::kindAt(side) == RegularFile::Kind::File) {
            removeIfPresent(side);
        }
    }
}

bool CoreDataStore::finishInterruptedRestore()
{
    const fs::path main = persistentStoreURL()[0];
    const fs::path folder = main.parent_path();
    // Nothing can be put back there: the open says why.
    if (!FileLocations::isWritable(folder)) {
        return false;
    }
    std::vector<std::string> found;
    for (const fs::path& copy : {lastGoodCopyPath(), preMigrationCopyPath()}) {
        if (RegularFile::kindAt(copy) == RegularFile::Kind::File) {
            found.push_back(copy.filename().string());
        }
    }
    // The replacement cut short is no copy to put back, but it was a store:
    // kept as a damaged copy, so the rule of those judges what it holds.
    lastSetAsideName.clear();
    const fs::path scratch = main.string() + StoreFileCopy::kPartialSuffix;
    if (RegularFile::kindAt(scratch) == RegularFile::Kind::File) {
        found.push_back(scratch.filename().string());
        const fs::path target = main.string() + damagedStamp(main);
        std::error_code error;
        fs::rename(scratch, target, error);
        if (!error) {
            lastSetAsideName = target.filename().string();
        }
    }
    const std::string damagedPrefix = main.filename().string() + kDamagedSuffix;
    std::vector<fs::path> damaged;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(damagedPrefix) && !name.ends_with("-wal") && !name.ends_with("-shm")
            && RegularFile::kindAt(entry.path()) == RegularFile::Kind::File) {
            damaged.push_back(entry.path());
        }
    }
    SetAsideOrder::sortOldestFirst(damaged, damagedPrefix);
    // Read only when nothing else tells: they may be large.
    if (found.empty() && !damaged.empty()) {
        std::vector<fs::path> stores = damaged;
        if (const auto seed = seedResource("sqlite")) {
            stores.push_back(*seed);
        }
        const auto clues = DamagedStoreCopies::cluesFrom(stores);
        for (auto copy = damaged.rbegin(); copy != damaged.rend(); ++copy) {
            if (!DamagedStoreCopies::worthOf(*copy, clues).learners.empty()) {
                found.push_back(copy->filename().string());
            }
        }
    }
    if (found.empty()) {
        return false;
    }
    if (lastSetAsideName.empty() && !damaged.empty()) {
        lastSetAsideName = damaged.back().filename().string();
    }
    std::string beside;
    for (const std::string& name : found) {
        beside += (beside.empty() ? "" : ", ") + name;
    }
    spdlog::error("The store {} is missing beside {}: a restore was cut short, so it is finished now rather than "
                  "taken for a first launch",
                  main.string(), beside);
    const std::optional<std::string> restoredFrom = restoreLastGoodCopy();
    if (!restoredFrom && copyWaitingForRoom) {
        // No seed in its place: a learner made there would be a stranger
        // beside the copy, which the next start with room puts back.
        return true;
    }
    if (!restoredFrom) {
        bootstrapPersistantStoreIfRequired(true);
    }
    // A full disk: the launch plays in memory and the copies wait for the
    // next launch with space.
    if (RegularFile::kindAt(main) != RegularFile::Kind::File) {
        spdlog::error("The store {} could not be put back: nothing could be written there", main.string());
        return true;
    }
    tellReplaced(RefreshCause::Damaged, "missing", restoredFrom);
    return true;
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
    if (copyWaitingForRoom) {
        return runOnCopyWaitingForRoom();
    }
    if (const auto refusal = refusalToWrite()) {
        return runInMemory(refusal->message, refusal->reason);
    }
    setScratchCopiesAside();

    setForeignLogAside();
    if (copyWaitingForRoom) {
        return runOnCopyWaitingForRoom();
    }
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
        if (const auto behind = retry ? std::nullopt : storeBehindItsCopy()) {
            return refreshPersistenceStore(true, *behind);
        }
        // Only once the store stays: one found behind its copy is kept aside
        // as it was found.
        keepLearnersByIdentity();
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
    seedStandsIn = true;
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
        copyPutBack = copyPutBack || restoredFrom.has_value();
    }
    if (!restoredFrom && copyWaitingForRoom) {
        return runOnCopyWaitingForRoom();
    }
    if (!restoredFrom && cause == RefreshCause::Behind) {
        // Still at its name (kept aside by a link, never moved): behind
        // its copy, it holds more than the seed.
        spdlog::error("The store {} stays as it was found: its copy could not be put back",
                      persistentStoreURL()[0].string());
        return persistentStoreCoordinator(true);
    }
    if (!restoredFrom) {
        bootstrapPersistantStoreIfRequired(true);
        seedStandsIn = true;
    }
    if (cause == RefreshCause::MissingReferenceData) {
        spdlog::warn("The store lacked reference data and held no learner: it is replaced by the seed");
        return persistentStoreCoordinator(retry);
    }
    tellReplaced(cause,
                 cause == RefreshCause::UpgradeFailed      ? "not brought up to date"
                     : cause == RefreshCause::LearnersGone ? "without its learners"
                     : cause == RefreshCause::Behind       ? "behind its copy"
                                                           : "damaged",
                 restoredFrom);
    return persistentStoreCoordinator(retry);
}

void CoreDataStore::tellReplaced(RefreshCause cause, const std::string& what,
                                 const std::optional<std::string>& restoredFrom)
{
    const bool behind = cause == RefreshCause::Behind;
    std::string message = cause == RefreshCause::UpgradeFailed ? kResetAlertMessage
        : cause == RefreshCause::LearnersGone                  ? kLearnersGoneAlertOpening
        : behind                                               ? kBehindAlertOpening
                                                               : kDamagedAlertOpening;
    message += "\n\n";
    message += restoredFrom ? kRestoredAlertText + *restoredFrom + (behind ? kCaughtUpAlertTail : kRestoredAlertTail)
                            : kNotRestoredAlertText;
    // A copy holding nothing of a learner may have been pruned at once.
    if (isStillInFolder(lastSetAsideName)) {
        message += "\n\n";
        message += (behind ? kKeptAsFoundAlertText : kKeptCopyAlertText) + lastSetAsideName;
    }
    for (const std::string& name : copiesSetAside) {
        if (isStillInFolder(name)) {
            message += "\n\n";
            message += kCopySetAsideAlertText + name;
        }
    }
    spdlog::error("The store {} was {}; {}{}", persistentStoreURL()[0].string(), what,
                  restoredFrom ? "its last good copy of " + *restoredFrom + " was put back" : "the seed replaces it",
                  lastSetAsideName.empty()                ? std::string()
                      : isStillInFolder(lastSetAsideName) ? "; the old file is kept as " + lastSetAsideName
                                                          : "; the old file, set aside as " + lastSetAsideName
                          + ", is removed by the rule of damaged copies");
    AlertCenter::defaultCenter().showAlert({kResetAlertTitle, message, {kResetAlertButton}});
}

std::vector<std::pair<fs::path, int>> CoreDataStore::copiesByContent(std::vector<std::pair<fs::path, int>> copies) const
{
    // A copy of a later model version was written after the migration that
    // the other was kept before; of one version, the copy holding all the
    // other holds (and more) is the later. The last good copy first when
    // neither tells.
    const auto holdsAllOf = [](const fs::path& later, const fs::path& earlier) {
        std::string error;
        auto database = SqliteDatabase::open(later, SqliteDatabase::OpenMode::Immutable, &error);
        if (!database) {
            return false;
        }
        const auto removed = LearnerRemovals::since(*database, earlier, &error);
        const auto undone = removed ? LearnerRemovals::undoneIn(*database, earlier, &error) : std::nullopt;
        const auto missing = undone ? LearnerTally::missingFrom(*database, earlier, *removed, &error) : std::nullopt;
        return missing && missing->empty() && undone->empty();
    };
    const auto answers = [](const fs::path& copy) {
        const auto tally = LearnerTally::ofFile(copy);
        return tally ? tally->totalAnswers() : 0;
    };
    if (copies.size() == 2) {
        auto& [first, firstVersion] = copies[0];
        auto& [second, secondVersion] = copies[1];
        bool secondFirst = secondVersion > firstVersion;
        if (secondVersion == firstVersion) {
            const bool secondHoldsFirst = holdsAllOf(second, first);
            const bool firstHoldsSecond = holdsAllOf(first, second);
            secondFirst = secondHoldsFirst != firstHoldsSecond ? secondHoldsFirst
                : secondHoldsFirst                             ? false
                                                               : answers(second) > answers(first);
        }
        if (secondFirst) {
            std::swap(copies[0], copies[1]);
        }
    }
    return copies;
}

std::optional<CoreDataStore::RefreshCause> CoreDataStore::storeBehindItsCopy()
{
    if (learnersChecked || !coordinator || coordinator->isInMemory()) {
        return std::nullopt;
    }
    learnersChecked = true;
    // The copy a restore would put back: comparing with any other could put
    // back one copy, then another, at each start. A version of ours is
    // enough here: a copy that proves damaged when it is put back leaves
    // this store as it was found.
    std::vector<std::pair<fs::path, int>> ours;
    for (const fs::path& copy : {lastGoodCopyPath(), preMigrationCopyPath()}) {
        const auto version =
            RegularFile::kindAt(copy) == RegularFile::Kind::File ? StoreFileCopy::userVersion(copy) : std::nullopt;
        if (version && ourModel(*version)) {
            ours.emplace_back(copy, *version);
        }
    }
    for (const auto& ordered : copiesByContent(std::move(ours))) {
        const fs::path& copy = ordered.first;
        std::string error;
        const auto undone = LearnerRemovals::undoneIn(coordinator->database(), copy, &error);
        const auto missing = undone
            ? LearnerTally::missingFrom(coordinator->database(), copy, learnersRemovedByParent(copy), &error)
            : std::nullopt;
        if (!missing) {
            spdlog::warn("The store could not be compared with its copy {}: {}", copy.string(), error);
            return std::nullopt;
        }
        if (!undone->empty()) {
            spdlog::error("The store {} holds {} learners whose removal by a parent its copy {} of {} records ({}): "
                          "it is older than the copy, which is put back, and the store as it was found is kept "
                          "aside",
                          persistentStoreURL()[0].string(), undone->size(), copy.filename().string(),
                          copyDateText(copy), loginsForLog(*undone));
            return RefreshCause::Behind;
        }
        if (missing->empty()) {
            return std::nullopt;
        }
        SqliteStatement any = coordinator->database().prepare("SELECT EXISTS (SELECT 1 FROM Student)");
        const bool noLearner =
            any.isValid() && any.step() == SqliteStatement::StepResult::Row && any.columnInteger(0) == 0;
        std::int64_t answers = 0;
        std::string names;
        std::size_t named = 0;
        for (const auto& [learner, what] : *missing) {
            answers += what.answers;
            if (named++ < 3) {
                names += (names.empty() ? "" : ", ")
                    + (learner.empty() ? std::string("answers of no learner") : Utf8::escapedForLog(what.login)) + ": "
                    + std::to_string(what.answers);
            }
        }
        if (noLearner) {
            spdlog::error("The store {} holds no learner, while its copy {} of {} holds {} learners ({} answers) that "
                          "no parent removed: the copy is put back",
                          persistentStoreURL()[0].string(), copy.filename().string(), copyDateText(copy),
                          missing->size(), answers);
            return RefreshCause::LearnersGone;
        }
        spdlog::error("The store {} lacks {} answers of {} learners that its copy {} of {} holds and no parent "
                      "removed ({}{}): the copy is put back, and the store as it was found is kept aside",
                      persistentStoreURL()[0].string(), answers, missing->size(), copy.filename().string(),
                      copyDateText(copy), names, missing->size() > 3 ? ", ..." : "");
        return RefreshCause::Behind;
    }
    return std::nullopt;
}

std::shared_ptr<PersistentStore> CoreDataStore::runOnCopyWaitingForRoom()
{
    const fs::path copy = *copyWaitingForRoom;
    fileProtected = true;
    seedStandsIn = true;
    std::string error;
    // Only read: nothing is left beside the copy.
    coordinator =
        PersistentStore::openInMemoryCopy(copy, managedObjectModel(), &QuorvaneModel::migrator(), &error, false);
    spdlog::error("The store {} is not put back from {}: the disk is full. This launch shows {} in memory and "
                  "saves nothing; the next start with room puts the copy back",
                  persistentStoreURL()[0].string(), copy.string(),
                  coordinator ? "the learners of that copy" : "a copy of the seed (" + error + ")");
    if (!coordinator) {
        coordinator = openInMemorySeed();
    }
    return coordinator;
}

void CoreDataStore::setScratchCopiesAside()
{
    const fs::path main = persistentStoreURL()[0];
    if (scratchChecked || RegularFile::kindAt(main) != RegularFile::Kind::File) {
        return;
    }
    scratchChecked = true;
    bool setAside = false;
    for (const fs::path& copy : {main, lastGoodCopyPath(), preMigrationCopyPath()}) {
        const fs::path scratch = copy.string() + StoreFileCopy::kPartialSuffix;
        if (RegularFile::kindAt(scratch) != RegularFile::Kind::File) {
            continue;
        }
        const fs::path target = main.string() + damagedStamp(main);
        std::error_code error;
        fs::rename(scratch, target, error);
        if (error) {
            spdlog::warn("The copy {} left by a copy cut short could not be set aside as {}: {}", scratch.string(),
                         target.string(), error.message());
            continue;
        }
        spdlog::warn("The copy {} was left by a copy cut short; it is kept as {} while it holds a learner",
                     scratch.string(), target.filename().string());
        setAside = true;
    }
    if (setAside) {
        keepNewestDamagedStores();
    }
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
    if (!clearForNewCopy(copy, &error)) {
        spdlog::error("No last good copy of the store could be kept as {}: {}", copy.string(), error);
        rememberLastGoodCopyKept(false);
        return false;
    }
    // What is there now is a store of ours, a link, or nothing.
    if (RegularFile::kindAt(copy) == RegularFile::Kind::File) {
        // A store from before a removal the copy records would bring the
        // learner back.
        const auto undone = LearnerRemovals::undoneIn(coordinator->database(), copy, &error);
        if (undone && !undone->empty()) {
            spdlog::error("The store holds {} learners whose removal by a parent its last good copy {} records ({}); "
                          "the copy is kept as it is",
                          undone->size(), copy.string(), loginsForLog(*undone));
            rememberLastGoodCopyKept(false, true);
            return false;
        }
        const auto missing =
            undone ? LearnerTally::missingFrom(coordinator->database(), copy, {}, &error) : std::nullopt;
        if (!missing) {
            spdlog::error("The last good copy {} is kept as it is: the store could not be compared with it ({})",
                          copy.string(), error);
            rememberLastGoodCopyKept(false, true);
            return false;
        }
        if (!missing->empty()) {
            const LearnerIdentity::Learners removed = learnersRemovedByParent(copy);
            std::string names;
            std::size_t lost = 0;
            for (const auto& [learner, what] : *missing) {
                if (removed.contains(learner) || lost++ >= 3) {
                    continue;
                }
                names += (names.empty() ? "" : ", ")
                    + (learner.empty() ? std::string("answers of no learner") : Utf8::escapedForLog(what.login)) + ": "
                    + std::to_string(what.answers) + " answers missing";
            }
            if (lost > 0) {
                // The next start puts the copy back; until a copy is kept the
                // person is told.
                spdlog::error("The store holds less than its last good copy {} of {}, and no parent removed what is "
                              "missing ({} learners: {}{}); the copy is kept as it is",
                              copy.string(), copyDateText(copy), lost, names, lost > 3 ? ", ..." : "");
                rememberLastGoodCopyKept(false, true);
                return false;
            }
            keepOlderLastGoodCopy(copy);
        }
    }
    // The moment goes into the store before the copy is taken, so the copy
    // stays page for page the state the next log is started on (a killed
    // round's log may have to be applied to it).
    if (std::string why; !recordMoment(coordinator->database(), &why)) {
        spdlog::warn("The last good copy {} does not record when it was written ({}): its file's time stands for it",
                     copy.string(), why);
    }
    const bool kept = StoreFileCopy::write(coordinator->database(), copy, &error);
    if (kept) {
        spdlog::info("The store is kept as its last good copy {}", copy.string());
    } else {
        spdlog::error("No last good copy of the store could be kept as {}: {}", copy.string(), error);
    }
    rememberLastGoodCopyKept(kept);
    return kept;
}

void CoreDataStore::keepOlderLastGoodCopy(const fs::path& copy)
{
    const fs::path main = persistentStoreURL()[0];
    const fs::path older = main.string() + damagedStamp(main, kOlderLastGoodSuffix);
    std::string error;
    if (!keepAs(copy, older, &error)) {
        spdlog::error("The last good copy {} could not be kept as {}: {}", copy.string(), older.string(), error);
        return;
    }
    spdlog::warn("A parent removed a learner since the last good copy {} was written; it is kept as {}", copy.string(),
                 older.string());
    const std::string prefix = main.filename().string() + kOlderLastGoodSuffix;
    std::vector<fs::path> kept;
    std::error_code failure;
    for (const auto& entry : fs::directory_iterator(main.parent_path(), failure)) {
        if (entry.path().filename().string().starts_with(prefix)
            && RegularFile::kindAt(entry.path()) == RegularFile::Kind::File) {
            kept.push_back(entry.path());
        }
    }
    SetAsideOrder::sortOldestFirst(kept, prefix);
    for (std::size_t i = 0; i + kOlderLastGoodKept < kept.size(); ++i) {
        spdlog::info("The older last good copy {} goes: {} newer ones are kept", kept[i].string(), kOlderLastGoodKept);
        removeIfPresent(kept[i]);
    }
}

bool CoreDataStore::keepAs(const fs::path& from, const fs::path& to, std::string* error)
{
    std::error_code failure;
    fs::create_hard_link(from, to, failure);
    return !failure || StoreFileCopy::copyBytes(from, to, error);
}

LearnerIdentity::Learners CoreDataStore::learnersRemovedByParent(const fs::path& copy) const
{
    LearnerIdentity::Learners learners;
    if (!coordinator || coordinator->isInMemory()) {
        return learners;
    }
    // A removal the copy was written after is one whose record the copy
    // lacks.
    std::string error;
    if (auto since = LearnerRemovals::since(coordinator->database(), copy, &error)) {
        learners = std::move(*since);
    } else {
        spdlog::warn("The learners a parent removed since the copy {} could not be read: {}", copy.string(), error);
    }
    // An earlier game's list counts as the table does: only for learners
    // the store no longer holds, known by login as that game knew them. It
    // is moved into the table at the start.
    for (const std::string& login : earlierGameRemovals()) {
        learners.emplace(LearnerIdentity::byLogin(login), login);
    }
    return learners;
}

std::set<std::string> CoreDataStore::earlierGameRemovals() const
{
    std::set<std::string> logins;
    const auto listed = UserDefaults::standardUserDefaults().objectForKey(kLearnersRemovedKey);
    if (!coordinator || coordinator->isInMemory() || !listed || !listed->is_array()) {
        return logins;
    }
    SqliteStatement held = coordinator->database().prepare("SELECT EXISTS (SELECT 1 FROM Student WHERE login = ?1)");
    for (const auto& login : *listed) {
        if (!login.is_string() || !held.isValid()) {
            continue;
        }
        held.reset();
        if (held.bindText(1, login.get<std::string>()) && held.step() == SqliteStatement::StepResult::Row
            && held.columnInteger(0) == 0) {
            logins.insert(login.get<std::string>());
        }
    }
    return logins;
}

void CoreDataStore::keepLearnersByIdentity()
{
    if (!coordinator || coordinator->isInMemory() || fileProtected) {
        return;
    }
    // Learners made before this (and an earlier game's removals) stay known
    // by login; from here on each learner made has an identity of her own.
    std::string error;
    if (!LearnerIdentity::install(coordinator->database(), &error)
        || !LearnerRemovals::upgrade(coordinator->database(), &error)) {
        spdlog::warn("The store could not be given its learners' identities ({}); learners made now are known by "
                     "their logins, as before",
                     error);
    }
}

void CoreDataStore::settleEarlierGameRemovals()
{
    UserDefaults& settings = UserDefaults::standardUserDefaults();
    if (earlierRemovalsSettled || !settings.hasKey(kLearnersRemovedKey) || !coordinator || coordinator->isInMemory()
        || fileProtected || seedStandsIn) {
        return;
    }
    earlierRemovalsSettled = true;
    const std::set<std::string> removed = earlierGameRemovals();
    std::string error;
    if (!LearnerRemovals::record(coordinator->database(), removed, &error)) {
        // Kept for the next start, which tries again.
        spdlog::warn("The earlier game's list of learners a parent removed could not be moved into the store: {}",
                     error);
        return;
    }
    const auto listed = settings.objectForKey(kLearnersRemovedKey);
    spdlog::info("The earlier game's list of learners a parent removed ({} logins) is moved into the store: {} "
                 "removals recorded, the others name learners the store holds",
                 listed && listed->is_array() ? listed->size() : 0, removed.size());
    settings.removeObjectForKey(kLearnersRemovedKey);
    settings.synchronize();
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
    if (clearForNewCopy(copy, &error) && StoreFileCopy::write(location, copy, &error, recordMomentWritten)) {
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

void CoreDataStore::rememberLastGoodCopyKept(bool kept, bool copyHoldsMore)
{
    UserDefaults& settings = UserDefaults::standardUserDefaults();
    if (!kept) {
        settings.setBool(kLastGoodCopyFailedKey, true);
        if (copyHoldsMore) {
            settings.setBool(kLastGoodCopyHoldsMoreKey, true);
        } else if (settings.hasKey(kLastGoodCopyHoldsMoreKey)) {
            settings.removeObjectForKey(kLastGoodCopyHoldsMoreKey);
        }
        return;
    }
    // A later failure is told again.
    for (const char* key : {kLastGoodCopyFailedKey, kLastGoodCopyFailureToldKey, kLastGoodCopyHoldsMoreKey}) {
        if (settings.hasKey(key)) {
            settings.removeObjectForKey(key);
        }
    }
}

void CoreDataStore::tellIfDiskIsFull()
{
    if (diskChecked || !coordinator || coordinator->isInMemory() || fileProtected) {
        return;
    }
    diskChecked = true;
    // A full disk at the last exit may have kept even its failure from the
    // settings; the disk itself tells. Less than the room a save may take
    // from is full, as for the room.
    const fs::path store = persistentStoreURL()[0];
    const auto free = DiskSpace::freeBytes(store.parent_path());
    if (free && *free < DiskSpace::kSaveRoomBytes) {
        DiskSpace::reportFull(store, DiskSpace::kSaveRoomBytes);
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
    const bool holdsMore = !blocked && settings.boolForKey(kLastGoodCopyHoldsMoreKey);
    if (holdsMore && copyPutBack) {
        // The copy the exit kept because it held more is the store now; the
        // alert that put it back said what happened.
        spdlog::info("The last clean exit kept the last good copy as it was, since it held more than the store; "
                     "this start put it back");
        rememberLastGoodCopyKept(true);
        return;
    }
    const std::string why = blocked ? copy.string() + " is a folder, not a file"
        : holdsMore                 ? "the last clean exit kept it as it was, since it holds more than the store"
                                    : "the last clean exit could not write it";
    if (settings.boolForKey(kLastGoodCopyFailureToldKey)) {
        spdlog::warn("Still no last good copy of the store can be kept: {} (told before)", why);
        return;
    }
    settings.setBool(kLastGoodCopyFailureToldKey, true);
    spdlog::error("No last good copy of the store can be kept: {}. A damage would lose what was played since the "
                  "store was last kept; the person is told once",
                  why);
    // A copy holding what the store lacks is never one to move out.
    AlertCenter::defaultCenter().showAlert(
        {kNoLastGoodCopyAlertTitle,
         std::string(holdsMore ? kCopyHoldsMoreAlertText : kNoLastGoodCopyAlertText) + copy.filename().string(),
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
    copyWaitingForRoom.reset();
    std::vector<std::pair<fs::path, int>> candidates;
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
        candidates.emplace_back(copy, *version);
    }
    const auto locations = persistentStoreURL();
    for (const auto& candidate : copiesByContent(std::move(candidates))) {
        // Written and migrated whole beside the store, which stays at its
        // name until one rename puts the copy there.
        std::string error;
        const bool placed = StoreFileCopy::copyBytes(
            candidate.first, locations[0], &error, [&](const fs::path& partial, std::string* why) {
                if (candidate.second != QuorvaneModel::kCurrentVersion
                    && !QuorvaneModel::migrator().migrateStoreAt(partial, {}, why)) {
                    return false;
                }
                removeSideFiles();
                return true;
            });
        if (!placed) {
            spdlog::error("The copy {} could not be put back: {}", candidate.first.string(), error);
            if (DiskSpace::isFull() && !copyWaitingForRoom) {
                copyWaitingForRoom = candidate.first;
            }
            continue;
        }
        copyWaitingForRoom.reset();
        const std::string when = copyDateText(candidate.first);
        spdlog::warn("The store is put back from its {} copy {} of {}: {} learners, {} answers",
                     candidate.first == lastGoodCopyPath() ? "last good" : "pre-migration", candidate.first.string(),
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
    std::string startedOn;
    const auto verdict = WriteAheadLogCheck::check(locations[0], locations[0].parent_path(), &reason, &startedOn);
    if (verdict == WriteAheadLogCheck::Verdict::Undecided) {
        spdlog::warn("The store's log {} could not be judged: {}", locations[2].string(), reason);
    }
    if (verdict != WriteAheadLogCheck::Verdict::Foreign
        || (!startedOn.empty() && putBackCopyWithLog(startedOn, reason))) {
        return;
    }
    // One number for the log and its index, after those of both kinds.
    const std::string stamp = kForeignLogSuffix
        + SetAsideOrder::nextStamp(locations[2].parent_path(),
                                   {locations[2].filename().string() + kForeignLogSuffix,
                                    locations[1].filename().string() + kForeignLogSuffix});
    const std::string name = locations[2].filename().string() + stamp;
    std::error_code error;
    fs::rename(locations[2], locations[2].parent_path() / name, error);
    if (error) {
        // Left in place it would be applied: nothing may open the store.
        spdlog::error("The foreign log {} could not be set aside: {}", locations[2].string(), error.message());
        fileProtected = true;
        return;
    }
    // Its shared-memory file describes the foreign log, not the store.
    fs::rename(locations[1], locations[1].parent_path() / (locations[1].filename().string() + stamp), error);
    // Foreign logs hold nothing of this store's learners: only the newest
    // few are kept, for someone to look at, as a log may be 60 MB.
    constexpr std::size_t kForeignLogsKept = 3;
    std::string removed;
    for (const fs::path& side : {locations[2], locations[1]}) {
        const std::string prefix = side.filename().string() + kForeignLogSuffix;
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(side.parent_path(), error)) {
            const auto type = entry.symlink_status(error).type();
            if (entry.path().filename().string().starts_with(prefix)
                && (type == fs::file_type::regular || type == fs::file_type::symlink)) {
                kept.push_back(entry.path());
            }
        }
        SetAsideOrder::sortOldestFirst(kept, prefix);
        for (std::size_t i = 0; i + kForeignLogsKept < kept.size(); ++i) {
            if (fs::remove(kept[i], error)) {
                removed += (removed.empty() ? "" : ", ") + kept[i].filename().string();
            }
        }
    }
    spdlog::error("The log {} beside the store is not its own ({}); it is set aside as {} and the store is opened "
                  "without it{}",
                  locations[2].string(), reason, name,
                  removed.empty() ? "" : "; older foreign logs are removed: " + removed);
    // A state it was started on is named only by the game's record or mark
    // for this store: the log of a round cut short, not a stranger's file.
    const char* text = startedOn.empty() ? kForeignLogAlertText : kOwnLogAlertText;
    AlertCenter::defaultCenter().showAlert({kForeignLogAlertTitle, text + name, {kResetAlertButton}});
}

bool CoreDataStore::putBackCopyWithLog(const std::string& startedOn, std::string& reason)
{
    // A clean exit writes the last good copy from the file the next log is
    // started on: a log started on the copy's state, found beside another
    // file (an older one put back after a kill), follows the copy.
    const auto locations = persistentStoreURL();
    const fs::path copy = lastGoodCopyPath();
    if (RegularFile::kindAt(copy) != RegularFile::Kind::File || WriteAheadLogCheck::tokenOf(copy) != startedOn) {
        return false;
    }
    const fs::path withLog = locations[0].parent_path() / ("." + locations[0].filename().string() + kWithLogSuffix);
    const auto removeWithLog = [&] {
        std::error_code error;
        fs::remove(withLog, error);
    };
    std::string why;
    const auto applied = WriteAheadLogCheck::applyToCopy(locations[0], copy, withLog, &why);
    if (applied == WriteAheadLogCheck::Verdict::Undecided && DiskSpace::isFull()) {
        // The log stays where it is until a start with room makes the copy
        // with it: set aside now, its answers would be out of the game.
        spdlog::error("The log {} follows the last good copy {}, which could not be copied with it: {}",
                      locations[2].string(), copy.string(), why);
        copyWaitingForRoom = copy;
        fileProtected = true;
        return true;
    }
    std::string notOurs;
    if (applied != WriteAheadLogCheck::Verdict::Belongs
        || !PersistentStore::storeVersionAt(withLog, ourModel, &notOurs)) {
        removeWithLog();
        reason += "; it was started on the state of the last good copy, but " + (notOurs.empty() ? why : notOurs);
        return false;
    }
    // What each holds, by answer and learner; a learner a parent removed
    // (recorded in the file that lacks it) is not missed.
    std::string error;
    const auto lacks = [&](SqliteDatabase& store, const fs::path& other) {
        const auto removed = LearnerRemovals::since(store, other, &error);
        return removed ? LearnerTally::missingFrom(store, other, *removed, &error) : std::nullopt;
    };
    std::string keptBecause;
    {
        auto found = PersistentStore::storeVersionAt(locations[0], ourModel, &error)
            ? SqliteDatabase::open(locations[0], SqliteDatabase::OpenMode::Immutable, &error)
            : nullptr;
        auto followed = SqliteDatabase::open(withLog, SqliteDatabase::OpenMode::Immutable, &error);
        const auto foundLacks = found && followed ? lacks(*found, withLog) : std::nullopt;
        if (!foundLacks) {
            keptBecause = "the store as found could not be compared with the copy with the log (" + error + ")";
        } else if (foundLacks->empty()) {
            keptBecause = "the store as found holds everything of the copy with the log";
        } else if (const auto followedLacks = lacks(*followed, locations[0]);
                   !followedLacks || !followedLacks->empty()) {
            // Neither holds all of the other: the store went its own way
            // from the copy, unless it lacks some of the copy too (then the
            // copy would be put back all the same).
            if (const auto behind = lacks(*found, copy); behind && behind->empty()) {
                keptBecause = "the store as found holds answers the copy with the log lacks, and all of the copy";
            }
        }
    }
    if (!keptBecause.empty()) {
        removeWithLog();
        reason += "; it was started on the state of the last good copy, but " + keptBecause;
        return false;
    }
    // The store as found, its index and its log stay at their names until
    // the copy with the log goes over them: a kill before then leaves the
    // same choice to the next start.
    const std::size_t answers = StoreFileCopy::rowCount(withLog, GameLog::kEntityName).value_or(0);
    keepDbFilesAside();
    if (!StoreFileCopy::copyBytes(withLog, locations[0], &error)) {
        removeWithLog();
        if (DiskSpace::isFull()) {
            spdlog::error("The last good copy {} with the log {} could not be put in place of the store: {}",
                          copy.string(), locations[2].string(), error);
            copyWaitingForRoom = copy;
            fileProtected = true;
            return true;
        }
        reason += "; it was started on the state of the last good copy, but the copy with it could not be put in "
                  "place: "
            + error;
        return false;
    }
    removeWithLog();
    // Its frames are in the file now.
    removeSideFiles();
    spdlog::error("The store {} is older than the state its log {} was started on, that of its last good copy {}: "
                  "the copy with its log applied ({} answers) is put back, and the store as it was found is kept "
                  "aside",
                  locations[0].string(), locations[2].string(), copy.filename().string(), answers);
    tellReplaced(RefreshCause::Behind, "older than the state its log follows", copyDateText(copy));
    return true;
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
    keepDbFilesAside();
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
    // Only a log with no valid header is left here that long (SQLite ignores
    // it): copying it would cost its whole length.
    std::error_code sizeError;
    const std::uintmax_t bytes = fs::file_size(log, sizeError);
    if (const std::uintmax_t bound = WriteAheadLogCheck::maxLogBytes(persistentStoreURL()[0]);
        !sizeError && bytes > bound) {
        spdlog::warn("The store's log {} is not copied: it is {} bytes, more than the {} bytes a log of the store can "
                     "hold",
                     log.string(), bytes, bound);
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

void CoreDataStore::keepDbFilesAside()
{
    const auto locations = persistentStoreURL();
    const std::string stamp = damagedStamp(locations[0]);
    lastSetAsideName.clear();
    // The log as it was before SQLite opened the file, when a copy was kept
    // (SQLite's own rewrite of it is not the learner's data).
    const fs::path keptLog = keptLogPath();
    const bool logKept = RegularFile::kindAt(keptLog) == RegularFile::Kind::File;
    // A store that stayed at its name after it was set aside (its copy could
    // not be put back) is met again at the next start: one name is enough.
    if (const auto kept = damagedCopyOf(locations[0], logKept ? keptLog : locations[2])) {
        lastSetAsideName = *kept;
        spdlog::warn("The damaged store file {} and its log were kept as {} already; they are not kept again",
                     locations[0].string(), *kept);
        removeKeptLog();
        keepNewestDamagedStores();
        return;
    }
    // The log and shared-memory files keep their suffixes after the new main
    // name, so SQLite opening the copy reads its log too.
    const std::vector<std::pair<fs::path, std::string>> files = {
        {locations[0], ""}, {locations[1], "-shm"}, {logKept ? keptLog : locations[2], "-wal"}};
    for (const auto& [file, suffix] : files) {
        if (RegularFile::kindAt(file) != RegularFile::Kind::File) {
            continue;
        }
        const fs::path target = locations[0].string() + stamp + suffix;
        std::string error;
        std::error_code failure;
        // The copy of the log is the game's own scratch file: it moves.
        const bool kept =
            file == keptLog ? (fs::rename(file, target, failure), !failure) : keepAs(file, target, &error);
        if (!kept) {
            spdlog::error("The damaged store file {} could not be kept as {}: {}", file.string(), target.string(),
                          failure ? failure.message() : error);
            continue;
        }
        if (suffix.empty()) {
            lastSetAsideName = target.filename().string();
        }
        spdlog::warn("The damaged store file {} is kept as {}", file.string(), target.string());
    }
    keepNewestDamagedStores();
}

std::optional<std::string> CoreDataStore::damagedCopyOf(const fs::path& store, const fs::path& log) const
{
    const fs::path main = persistentStoreURL()[0];
    const std::string prefix = main.filename().string() + kDamagedSuffix;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(main.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm")
            && RegularFile::kindAt(entry.path()) == RegularFile::Kind::File && sameBytes(store, entry.path())
            && sameBytes(log, entry.path().string() + "-wal")) {
            return name;
        }
    }
    return std::nullopt;
}

bool CoreDataStore::isStillInFolder(const std::string& name) const
{
    std::error_code error;
    return !name.empty() && fs::exists(fs::symlink_status(persistentStoreURL()[0].parent_path() / name, error));
}

std::string CoreDataStore::damagedStamp(const fs::path& main, const std::string& suffix)
{
    return suffix + SetAsideOrder::nextStamp(main.parent_path(), {main.filename().string() + suffix});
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
