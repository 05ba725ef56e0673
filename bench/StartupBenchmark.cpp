// Start-up: from the application's launch to the first frame that shows the
// home screen, with the real services and the headless back end, on a fresh
// data folder (the seed store copied, first-launch work) and on a warm one
// (the store and settings of an earlier run).
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "BenchFolder.h"
#include "data/model/CoreDataStore.h"
#include "game/GameStartup.h"
#include "data/settings/ServerSettings.h"
#include "platform/app/AlertCenter.h"
#include "platform/engine/Director.h"
#include "platform/engine/FontCache.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/TextureCache.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/NetworkReachabilityManager.h"
#include "shell/startup/AppController.h"
#include "shell/startup/DefaultAppServices.h"
#include "shell/startup/EventTracker.h"
#include "shell/screens/HomePlaceholderLayer.h"
#include "shell/screens/ScreenRegistry.h"
#include "shell/startup/ShellServices.h"
#include "shell/media/WebpTextureLoader.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// Frames tried before a launch counts as failed.
constexpr int kMaxFrames = 300;

// The game's process-wide set-up, as the game's start-up makes it, once.
void installGameServices()
{
    static const bool installed = [] {
        spdlog::set_level(spdlog::level::err);
        // The bench programs sit in bench/ of the build tree, the bundle beside it.
        FileLocations::setBundleRoot(fs::canonical("/proc/self/exe").parent_path().parent_path() / "bundle");
        GameStartup::registerAll();
        // Measured on the placeholder home screen, whatever else is registered.
        ScreenRegistry::getSharedInstance().registerScreen(HomePlaceholderLayer::ScreenName, &HomePlaceholderLayer::scene);
        return true;
    }();
    (void)installed;
}

// Forgets everything a process would not have at its start.
void forgetProcessState()
{
    if (auto loader = ShellServices::getTextureLoader())
        loader->waitForPendingWrites();
    EventTracker::resetDefaultTrackerForTesting();
    NetworkReachabilityManager::resetSharedManagerForTesting();
    CoreDataStore::resetDefaultStoreForTesting();
    AlertCenter::defaultCenter().resetForTesting();
    ServerSettings::resetSharedInstanceForTesting();
    Director::resetSharedInstance();
    RunLoop::getSharedInstance().cancelAll();
    MainQueue::getSharedInstance().clear();
    NotificationCenter::defaultCenter().removeAllObservers();
    TextureCache::getSharedInstance().removeAllTextures();
    FontCache::getSharedInstance().clear();
    UserDefaults::resetStandardForTesting();
}

bool homeIsShown()
{
    auto scene = Director::getSharedInstance().getRunningScene();
    return scene && scene->getChildByName(HomePlaceholderLayer::ScreenName) && Director::getSharedInstance().getTotalFrames() > 0;
}

std::shared_ptr<AppController> launch()
{
    EngineRunner::Options options;
    options.headless = true;
    auto controller = AppController::create(std::make_shared<DefaultAppServices>(options));
    if (!controller->didFinishLaunching())
        std::abort();
    return controller;
}

// Launch, become active and run frames until the home screen has been drawn;
// the controller, to end the run with.
std::shared_ptr<AppController> launchToHome()
{
    auto controller = launch();
    controller->applicationDidBecomeActive();
    Director& director = Director::getSharedInstance();
    for (int frame = 0; frame < kMaxFrames && !homeIsShown(); ++frame)
        director.mainLoop();
    if (!homeIsShown())
        std::abort();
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

} // namespace
} // namespace quorvane
