#pragma once
// A store file of the game's current model in a fresh temporary folder, with
// a context of its own, for the benchmarks that fill a history directly.
#include <cstdlib>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>

#include "BenchFolder.h"
#include "data/model/GameLog.h"
#include "data/model/GamePlaySkill.h"
#include "data/model/QuorvaneModel.h"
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

    // `count` answers of the play-skill row, one in three wrong, numbered
    // after `lastId` (which ends at the last one made); not saved.
    void addAnswers(const std::shared_ptr<GamePlaySkill>& playSkill, int count, int& lastId)
    {
        for (int answer = 0; answer < count; ++answer) {
            auto log = GameLog::createManagedObjectInContext(context);
            log->setEntityId(++lastId);
            log->setEquation("7 + 5");
            log->setDesiredAnswer("12");
            log->setResult(answer % 3 == 0 ? 0 : 1);
            log->setIsSynced(false);
            log->setGamePlaySkill(playSkill);
        }
    }

private:
    BenchFolder folder;

public:
    std::shared_ptr<PersistentStore> store;
    std::shared_ptr<ManagedObjectContext> context;
};

} // namespace quorvane
