#pragma once
// Owns the game's object store: the model, the store file
// "quorvane-model.sqlite" in the documents folder and the one main-queue
// context every record lives in. Installs the seed from the bundle, migrates
// old files, and when the store cannot be opened resets, reseeds and
// apologises. One shared instance for the life of the process.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/PersistentStore.h"

namespace quorvane {

class ManagedObjectContext;
class ManagedObjectModel;

class CoreDataStore {
public:
    static constexpr const char* kStoreName = "quorvane-model";
    static constexpr const char* kSeedFolder = "Assets/db";
    static constexpr const char* kStoreFileName = "quorvane-model.sqlite";
    static constexpr const char* kStoreSharedMemoryFileName = "quorvane-model.sqlite-shm";
    static constexpr const char* kStoreLogFileName = "quorvane-model.sqlite-wal";
    static constexpr const char* kResetAlertTitle = "Oops!";
    static constexpr const char* kResetAlertMessage =
        "Looks like something went wrong with the database upgrade.\n\n"
        "Our fault not yours. We'll need to refresh the database so you can continue using Numblewick.\n\n"
        "Sorry about this, we are working hard to avoid this in future.";
    static constexpr const char* kResetAlertButton = "OK";

    static CoreDataStore& defaultStore();
    // The shared instance's context, opening the store on first use.
    static std::shared_ptr<ManagedObjectContext> mainQueueContext();
    // The context registered for the entity classes, else mainQueueContext().
    static std::shared_ptr<ManagedObjectContext> defaultContext();
    // Forgets the shared instance and the registered context, so the next use
    // starts as a new process would (tests).
    static void resetDefaultStoreForTesting();

    // The context, creating it and opening the store on first use.
    std::shared_ptr<ManagedObjectContext> getMainQueueContext();
    // The opened store, opening it on first use; with `retry` off a failure
    // resets, reseeds and tries once more.
    std::shared_ptr<PersistentStore> persistentStoreCoordinator(bool retry);
    std::shared_ptr<const ManagedObjectModel> managedObjectModel();
    // The store's main file, shared-memory file and write-ahead log.
    std::vector<std::filesystem::path> persistentStoreURL() const;

    // Copies the seed store into the documents folder when no store is there
    // (or always, with `force`).
    void bootstrapPersistantStoreIfRequired(bool force);
    bool isMigrationNeeded();
    std::optional<PersistentStore::Metadata> sourceMetadata(std::string* error = nullptr);
    // Steps the store file to the current model version; false when a step
    // failed (the file then stays at the last version reached).
    bool migrate(std::string* error = nullptr);
    // Reset, reseed, apologise, reopen.
    std::shared_ptr<PersistentStore> refreshPersistenceStore(bool retry);
    void reset();
    void removeDbFiles();
    void registerDefaultContextWithModels(const std::shared_ptr<ManagedObjectContext>& context);

    // True when this launch runs on an in-memory store because the file could
    // not be opened even after a reseed.
    bool isRunningInMemory() const;

private:
    CoreDataStore() = default;
    std::shared_ptr<PersistentStore> openFallbackStore();
    std::optional<std::filesystem::path> seedResource(const std::string& type) const;

    std::shared_ptr<ManagedObjectContext> context;
    std::shared_ptr<PersistentStore> coordinator;
    std::shared_ptr<const ManagedObjectModel> model;
};

} // namespace quorvane
