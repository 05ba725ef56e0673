#pragma once
// A store file of the game's current model in a fresh temporary folder, with
// a context of its own, for the benchmarks that fill a history directly.
#include <cstdlib>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>

#include "BenchFolder.h"
#include "data/QuorvaneModel.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/PersistentStore.h"

namespace quorvane {

class BenchStore {
public:
    BenchStore()
    {
        std::string error;
        store = PersistentStore::open(folder.path() / "bench.sqlite", QuorvaneModel::model(),
                                      PersistentStore::JournalMode::Wal, &error);
        if (!store) {
            spdlog::critical("{}", error);
            std::abort();
        }
        context = ManagedObjectContext::create(store);
    }
    ~BenchStore()
    {
        context->releaseStore();
        context.reset();
        store.reset();
    }

private:
    BenchFolder folder;

public:
    std::shared_ptr<PersistentStore> store;
    std::shared_ptr<ManagedObjectContext> context;
};

} // namespace quorvane
