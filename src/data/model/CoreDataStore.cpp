#include "data/model/CoreDataStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <spdlog/spdlog.h>

#include "data/model/QuorvaneModel.h"
#include "platform/app/AlertCenter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DiskSpace.h"
#include "platform/foundation/FileLocations.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/StoreMigrator.h"

namespace quorvane {

namespace fs = std::filesystem;

namespace {
std::unique_ptr<CoreDataStore>& sharedInstance()
{
    static std::unique_ptr<CoreDataStore> instance;
    return instance;
}

// Copies through a temporary file and a rename, so an interrupted copy never
// leaves half a store where the store belongs.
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
    const bool storeExists = fs::exists(locations[0], error);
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
    if (const auto refusal = refusalToWrite()) {
        return runInMemory(refusal->message, refusal->reason);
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
    return refreshPersistenceStore(true);
}

std::optional<CoreDataStore::Refusal> CoreDataStore::refusalToWrite() const
{
    const fs::path location = persistentStoreURL()[0];
    std::error_code error;
    const fs::file_status status = fs::status(location, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return Refusal{kNotAFileMessage, location.string() + " is not a regular file (a folder or other item)"};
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
    spdlog::error("The store {} is left untouched: {}. This launch runs on an in-memory copy of the seed; "
                  "nothing played is saved",
                  persistentStoreURL()[0].string(), reason);
    if (message && !inMemoryAlertShown) {
        inMemoryAlertShown = true;
        AlertCenter::defaultCenter().showAlert({kInMemoryAlertTitle, message, {kResetAlertButton}});
    }
    coordinator = openInMemorySeed();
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
        // copy starts again.
        releaseFields();
    } else {
        reset();
        bootstrapPersistantStoreIfRequired(true);
    }
    AlertCenter::defaultCenter().showAlert({kResetAlertTitle, kResetAlertMessage, {kResetAlertButton}});
    return persistentStoreCoordinator(retry);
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
    std::error_code error;
    const fs::path log = persistentStoreURL()[2];
    if (!fs::is_regular_file(log, error)) {
        return;
    }
    fs::copy_file(log, keptLogPath(), fs::copy_options::overwrite_existing, error);
    if (error) {
        spdlog::warn("Could not keep a copy of the store's log {}: {}", log.string(), error.message());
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

std::string CoreDataStore::damagedStamp(const fs::path& main)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char date[32];
    std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &parts);
    const std::string stamp = std::string(kDamagedSuffix) + date;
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
    const fs::path main = persistentStoreURL()[0];
    const std::string prefix = main.filename().string() + kDamagedSuffix;
    std::vector<std::string> copies;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(main.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            copies.push_back(name);
        }
    }
    if (copies.size() <= static_cast<std::size_t>(kKeptDamagedStores)) {
        return;
    }
    // Dates sort as text, and a same-second copy's "-N" after its first.
    std::sort(copies.begin(), copies.end());
    for (std::size_t i = 0; i + kKeptDamagedStores < copies.size(); ++i) {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const fs::path old = main.parent_path() / (copies[i] + suffix);
            if (fs::remove(old, error)) {
                spdlog::info("The oldest damaged store copy {} is removed", old.string());
            }
        }
    }
}

void CoreDataStore::registerDefaultContextWithModels(const std::shared_ptr<ManagedObjectContext>& mainContext)
{
    ManagedObjectContext::setDefaultContext(mainContext);
}

} // namespace quorvane
