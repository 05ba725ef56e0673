// Start-up: from the application's launch to the first frame that shows the
// home screen, with the real services and the headless back end, on a fresh
// data folder (the seed store copied, first-launch work), on a warm one
// (the store and settings of an earlier run) and on one holding many
// learners and answers; and the import of a large shared learner list.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "BenchFolder.h"
#include "GameBench.h"
#include "analytics/GoogleServerSettings.h"
#include "configuration/StudentGlobalServiceHandler.h"
#include "configuration/StudentRecord.h"
#include "data/migrations/AppMigrationManager.h"
#include "data/model/CoreDataStore.h"
#include "data/model/GameLog.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlaySkill.h"
#include "data/model/SkillType.h"
#include "data/model/Student.h"
#include "data/settings/ServerSettings.h"
#include "equations/SkillProgress.h"
#include "game/GameStartup.h"
#include "menus/Home.h"
#include "platform/engine/Director.h"
#include "platform/engine/FontCache.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/TextureCache.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/NetworkReachabilityManager.h"
#include "shell/media/WebpTextureLoader.h"
#include "shell/startup/AppController.h"
#include "shell/startup/DefaultAppServices.h"
#include "shell/startup/EventTracker.h"
#include "shell/startup/LaunchHooks.h"
#include "shell/startup/SharedLearnerImport.h"
#include "shell/startup/ShellServices.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using GameBench::forgetProcessState;
using GameBench::installGameServices;
using GameBench::launch;

// Frames tried before a launch counts as failed.
constexpr int kMaxFrames = 300;

bool homeIsShown()
{
    auto scene = Director::getSharedInstance().getRunningScene();
    return scene && scene->getChildByName(Home::ScreenName) && Director::getSharedInstance().getTotalFrames() > 0;
}

// Launch, become active and run frames until the home screen has been drawn;
// the controller, to end the run with.
std::shared_ptr<AppController> launchToHome()
{
    auto controller = launch();
    controller->applicationDidBecomeActive();
    Director& director = Director::getSharedInstance();
    for (int frame = 0; frame < kMaxFrames && !homeIsShown(); ++frame) {
        director.mainLoop();
    }
    if (!homeIsShown()) {
        spdlog::critical("The home screen was not shown within {} frames", kMaxFrames);
        std::abort();
    }
    return controller;
}

// Runs `measured` once per iteration on a fresh or a warm data folder; it
// answers the controller, which is then terminated outside the timing.
template <class Measured>
void runStartups(benchmark::State& state, Measured measured)
{
    const bool warm = state.range(0) != 0;
    installGameServices();
    fs::path folder = BenchFolder::make();
    FileLocations::setDocumentsDirectory(folder);
    if (warm) {
        launchToHome()->applicationWillTerminate();
        forgetProcessState();
    }
    for (auto _ : state) {
        auto controller = measured();
        state.PauseTiming();
        controller->applicationWillTerminate();
        controller.reset();
        forgetProcessState();
        if (!warm) {
            BenchFolder::remove(folder);
            folder = BenchFolder::make();
            FileLocations::setDocumentsDirectory(folder);
        }
        state.ResumeTiming();
    }
    BenchFolder::remove(folder);
}

void BM_StartupToHome(benchmark::State& state)
{
    runStartups(state, launchToHome);
}
BENCHMARK(BM_StartupToHome)->Arg(0)->Arg(1)->ArgNames({"warm"})->Unit(benchmark::kMillisecond)->Iterations(20);

// The launch sequence alone, without the frames that show the screen.
void BM_LaunchSequence(benchmark::State& state)
{
    runStartups(state, launch);
}
BENCHMARK(BM_LaunchSequence)->Arg(0)->Arg(1)->ArgNames({"warm"})->Unit(benchmark::kMillisecond)->Iterations(20);

// Sibling apps' list of `count` learners, as the shared pasteboard holds it.
void shareLearners(int count)
{
    std::vector<configuration::StudentRecord> records;
    for (int i = 1; i <= count; ++i) {
        records.push_back({"Learner " + std::to_string(i), i % 2 ? "KG" : "G1", 0, i == 1, false});
    }
    configuration::StudentGlobalServiceHandler::getInstance().set(configuration::StudentRecord::listToJson(records));
}

// A play of 100 answers for each learner in the store, saved once.
void addAnswersForEveryLearner()
{
    auto context = CoreDataStore::mainQueueContext();
    const auto skillType = SkillType::fetchUniqueWithPredicate(std::nullopt);
    std::int32_t playId = GamePlay::nextEntityId();
    std::int32_t playSkillId = GamePlaySkill::nextEntityId();
    std::int32_t answerId = GameLog::nextEntityId();
    for (const auto& student : Student::findAll()) {
        auto play = GamePlay::createManagedObjectInContext(context);
        play->setEntityId(playId++);
        play->setStatus("ENDED");
        play->setStudent(student);
        auto playSkill = GamePlaySkill::createManagedObjectInContext(context);
        playSkill->setEntityId(playSkillId++);
        playSkill->setGamePlay(play);
        playSkill->setSkillType(skillType);
        for (int answer = 0; answer < 100; ++answer) {
            auto log = GameLog::createManagedObjectInContext(context);
            log->setEntityId(answerId++);
            log->setEquation("7 + 5");
            log->setDesiredAnswer("12");
            log->setResult(answer % 3 == 0 ? 0 : 1);
            log->setIsSynced(false);
            log->setGamePlaySkill(playSkill);
        }
    }
    std::string error;
    if (!context->save(&error)) {
        spdlog::critical("The answers could not be saved: {}", error);
        std::abort();
    }
}

// A warm launch whose store holds 1,000 learners (all on the shared list,
// so the import walks them) and 100,000 recorded answers.
void BM_StartupToHomeWithLargeStore(benchmark::State& state)
{
    installGameServices();
    const fs::path folder = BenchFolder::make();
    const fs::path shared = BenchFolder::make();
    FileLocations::setDocumentsDirectory(folder);
    FileLocations::setSharedDirectory(shared);
    shareLearners(1000);
    auto first = launchToHome();
    addAnswersForEveryLearner();
    if (Student::countOfEntities() != 1000 || GameLog::countOfEntities() != 100000) {
        spdlog::critical("The store holds {} learners and {} answers", Student::countOfEntities(),
                         GameLog::countOfEntities());
        std::abort();
    }
    first->applicationWillTerminate();
    first.reset();
    forgetProcessState();
    for (auto _ : state) {
        auto controller = launchToHome();
        state.PauseTiming();
        controller->applicationWillTerminate();
        controller.reset();
        forgetProcessState();
        state.ResumeTiming();
    }
    BenchFolder::remove(folder);
    BenchFolder::remove(shared);
}
BENCHMARK(BM_StartupToHomeWithLargeStore)->Unit(benchmark::kMillisecond)->Iterations(20);

// Importing the shared list into a store of the seed: all of it new, one save.
void BM_ImportSharedLearners(benchmark::State& state)
{
    installGameServices();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = BenchFolder::make();
        const fs::path shared = BenchFolder::make();
        FileLocations::setDocumentsDirectory(folder);
        FileLocations::setSharedDirectory(shared);
        CoreDataStore& store = CoreDataStore::defaultStore();
        store.bootstrapPersistantStoreIfRequired(false);
        CoreDataStore::mainQueueContext();
        shareLearners(count);
        state.ResumeTiming();

        SharedLearnerImport(nullptr).run();

        state.PauseTiming();
        if (Student::countOfEntities() != static_cast<std::size_t>(count)) {
            spdlog::critical("{} of {} learners were imported", Student::countOfEntities(), count);
            std::abort();
        }
        forgetProcessState();
        BenchFolder::remove(folder);
        BenchFolder::remove(shared);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportSharedLearners)
    ->Arg(1000)
    ->Arg(10000)
    ->ArgNames({"learners"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
} // namespace quorvane
