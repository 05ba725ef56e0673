#include "data/model/CoreDataStore.h"

#include <spdlog/spdlog.h>

#include "data/model/QuorvaneModel.h"
#include "platform/app/AlertCenter.h"
#include "platform/foundation/Bundle.h"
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
bool copyFile(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    const fs::path partial = to.string() + ".partial";
    fs::copy_file(from, partial, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::rename(partial, to, error);
    if (error) {
        spdlog::warn("Could not copy {} to {}: {}", from.string(), to.string(), error.message());
        fs::remove(partial, error);
        return false;
    }
    return true;
}

void removeIfPresent(const fs::path& path)
{
    std::error_code error;
    if (fs::exists(path, error) && !fs::remove(path, error))
        spdlog::warn("Could not remove {}: {}", path.string(), error.message());
}
} // namespace

CoreDataStore& CoreDataStore::defaultStore()
{
    auto& instance = sharedInstance();
    if (!instance)
        instance.reset(new CoreDataStore());
    return *instance;
}

std::shared_ptr<ManagedObjectContext> CoreDataStore::mainQueueContext()
{
    return defaultStore().getMainQueueContext();
}

std::shared_ptr<ManagedObjectContext> CoreDataStore::defaultContext()
{
    if (auto registered = ManagedObjectContext::defaultContext())
        return registered;
    return mainQueueContext();
}

void CoreDataStore::resetDefaultStoreForTesting()
{
    if (auto& instance = sharedInstance(); instance && instance->context)
        instance->context->releaseStore();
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
    if (!model)
        model = QuorvaneModel::model();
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
    if (!((seedMain && !storeExists) || force))
        return;

    FileLocations::ensureDirectory(locations[0].parent_path());
    if (seedMain)
        copyFile(*seedMain, locations[0]);
    else
        spdlog::warn("No seed store among the resources");
    // A shared-memory file or log left from an earlier store must not be
    // applied to the fresh copy: SQLite would replay the old log into it.
    if (const auto seedSharedMemory = seedResource("sqlite-shm"))
        copyFile(*seedSharedMemory, locations[1]);
    else
        removeIfPresent(locations[1]);
    if (const auto seedLog = seedResource("sqlite-wal"))
        copyFile(*seedLog, locations[2]);
    else
        removeIfPresent(locations[2]);
}

std::optional<PersistentStore::Metadata> CoreDataStore::sourceMetadata(std::string* error)
{
    return PersistentStore::metadataForStoreAt(persistentStoreURL()[0], error);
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
    const bool migrated = QuorvaneModel::migrator().migrateStoreAt(
        persistentStoreURL()[0], [](double progress) { spdlog::info("migration progress: {:f}", progress); }, &reason);
    if (migrated)
        spdlog::info("migration complete");
    else
        spdlog::error("The store could not be migrated: {}", reason);
    if (error)
        *error = reason;
    return migrated;
}

std::shared_ptr<PersistentStore> CoreDataStore::persistentStoreCoordinator(bool retry)
{
    if (coordinator)
        return coordinator;
    const auto mode = isMigrationNeeded() ? PersistentStore::JournalMode::Delete : PersistentStore::JournalMode::Wal;
    std::string error;
    if (auto store = PersistentStore::open(persistentStoreURL()[0], managedObjectModel(), mode, &error)) {
        coordinator = std::move(store);
        return coordinator;
    }
    spdlog::error("#####Error: {}", error);
    if (retry) {
        coordinator = openFallbackStore();
        return coordinator;
    }
    return refreshPersistenceStore(true);
}

std::shared_ptr<PersistentStore> CoreDataStore::openFallbackStore()
{
    // Running with no store at all would fail every fetch and lose every save;
    // a copy of the seed in memory keeps the game playable for this launch.
    spdlog::error("The store could not be opened even after a refresh; this launch runs on an in-memory store");
    std::string error;
    if (const auto seed = seedResource("sqlite")) {
        if (auto store = PersistentStore::openInMemoryCopy(*seed, managedObjectModel(), &QuorvaneModel::migrator(),
                                                           &error))
            return store;
        spdlog::error("The seed store could not be read: {}", error);
    }
    if (auto store = PersistentStore::openEmptyInMemory(managedObjectModel(), &error))
        return store;
    spdlog::critical("No in-memory store could be made: {}", error);
    return nullptr;
}

bool CoreDataStore::isRunningInMemory() const
{
    return coordinator && coordinator->isInMemory();
}

std::shared_ptr<PersistentStore> CoreDataStore::refreshPersistenceStore(bool retry)
{
    reset();
    bootstrapPersistantStoreIfRequired(true);
    AlertCenter::defaultCenter().showAlert({kResetAlertTitle, kResetAlertMessage, {kResetAlertButton}});
    return persistentStoreCoordinator(retry);
}

void CoreDataStore::reset()
{
    spdlog::info("##############Releasing main queue context!###########");
    if (context) {
        if (ManagedObjectContext::defaultContext() == context)
            ManagedObjectContext::setDefaultContext(nullptr);
        // Records of the old context are not used again; its connection must
        // be closed before the files go.
        context->releaseStore();
        context.reset();
    }
    spdlog::info("##############Releasing managed object model!###########");
    model.reset();
    spdlog::info("##############Releasing persistence store!###########");
    coordinator.reset();
    spdlog::info("##############Deleting the store file!!###########");
    removeDbFiles();
    spdlog::info("##############The persistence store has been refreshed!###########");
    spdlog::info("!!!!!!!All data shall be refreshed!!!!!!");
}

void CoreDataStore::removeDbFiles()
{
    for (const fs::path& location : persistentStoreURL()) {
        std::error_code error;
        if (!fs::exists(location, error))
            continue;
        spdlog::info("##############File Exists for deletion: {}", location.string());
        fs::remove(location, error);
        spdlog::info("##############Deleted file error: {}", error ? error.message() : std::string("(null)"));
    }
}

void CoreDataStore::registerDefaultContextWithModels(const std::shared_ptr<ManagedObjectContext>& mainContext)
{
    ManagedObjectContext::setDefaultContext(mainContext);
}

} // namespace quorvane
