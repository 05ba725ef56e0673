#pragma once
// Base fixture of the tests that need the game's object store: a fresh test
// environment with a bundle of its own whose seed store the test builds,
// and a CoreDataStore started the way the game starts it.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/model/CoreDataStore.h"
#include "data/model/QuorvaneModel.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/FileLocations.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/PersistentStore.h"
#include "support/TestEnvironment.h"

namespace quorvane {

class StoreTestFixture : public TestEnvironment {
protected:
    using Fill = std::function<void(const std::shared_ptr<ManagedObjectContext>&)>;

    void SetUp() override
    {
        TestEnvironment::SetUp();
        bundle = environment().rootDirectory() / "bundle";
        std::filesystem::create_directories(seedPath().parent_path());
        FileLocations::setBundleRoot(bundle);
        CoreDataStore::resetDefaultStoreForTesting();
        AlertCenter::defaultCenter().resetForTesting();
    }

    void TearDown() override
    {
        CoreDataStore::resetDefaultStoreForTesting();
        AlertCenter::defaultCenter().resetForTesting();
        TestEnvironment::TearDown();
    }

    std::filesystem::path seedPath() const { return bundle / "Assets" / "db" / "quorvane-model.sqlite"; }
    std::filesystem::path storePath() const { return documentsDirectory() / "quorvane-model.sqlite"; }

    // Builds a store file of the model version and lets `fill` add rows
    // through a context on it (saved afterwards). The file is left in the
    // rollback-journal mode, with no log beside it.
    static void buildStore(const std::filesystem::path& path, const Fill& fill = {},
                           int version = QuorvaneModel::kCurrentVersion)
    {
        std::string error;
        ASSERT_TRUE(QuorvaneModel::createEmptyStore(path, &error, version)) << error;
        if (!fill) {
            return;
        }
        auto store =
            PersistentStore::open(path, QuorvaneModel::model(version), PersistentStore::JournalMode::Delete, &error);
        ASSERT_TRUE(store) << error;
        auto context = ManagedObjectContext::create(store);
        fill(context);
        ASSERT_TRUE(context->save(&error)) << error;
        context->releaseStore();
    }

    void buildSeed(const Fill& fill = {}) { buildStore(seedPath(), fill); }

    // The start-up order of the game: seed copy, schema migration when
    // needed, then the context (which opens the store).
    static std::shared_ptr<ManagedObjectContext> startStore()
    {
        CoreDataStore& store = CoreDataStore::defaultStore();
        store.bootstrapPersistantStoreIfRequired(false);
        if (store.isMigrationNeeded()) {
            store.migrate();
        }
        return CoreDataStore::mainQueueContext();
    }

    // A new launch: the shared store is forgotten and started again.
    static std::shared_ptr<ManagedObjectContext> restartStore()
    {
        CoreDataStore::resetDefaultStoreForTesting();
        return startStore();
    }

    std::filesystem::path bundle;
};

} // namespace quorvane
