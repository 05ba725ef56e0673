#pragma once
// The game as the benchmarks start it: its process-wide set-up once, a
// headless launch with the real services, a world with one logged-in learner,
// and the reset of everything a new process would not have, between runs.
// Shared by the benchmarks that need the whole game (start-up, the board,
// the home screen).
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>

#include "BenchFolder.h"
#include "analytics/GoogleServerSettings.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/CoreDataStore.h"
#include "data/model/RecordStatus.h"
#include "data/model/Scene.h"
#include "data/model/Student.h"
#include "data/model/StudentScene.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/Session.h"
#include "game/GameStartup.h"
#include "platform/engine/Director.h"
#include "platform/engine/EngineRunner.h"
#include "platform/engine/FontCache.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/TextImageCache.h"
#include "platform/engine/TextureCache.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/NetworkReachabilityManager.h"
#include "platform/store/KeyPath.h"
#include "shell/media/WebpTextureLoader.h"
#include "shell/startup/AppController.h"
#include "shell/startup/DefaultAppServices.h"
#include "shell/startup/EventTracker.h"
#include "shell/startup/ShellServices.h"

namespace quorvane::GameBench {

namespace fs = std::filesystem;

// The game's process-wide set-up, as the game's start-up makes it, once.
inline void installGameServices()
{
    static const bool installed = [] {
        spdlog::set_level(spdlog::level::err);
        // The bench programs sit in bench/ of the build tree, the bundle beside it.
        FileLocations::setBundleRoot(fs::canonical("/proc/self/exe").parent_path().parent_path() / "bundle");
        GameStartup::registerAll();
        return true;
    }();
    (void)installed;
}

// Forgets everything a process would not have at its start.
inline void forgetProcessState()
{
    if (auto loader = ShellServices::getTextureLoader()) {
        loader->waitForPendingWrites();
    }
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
    TextImageCache::getSharedInstance().clear();
    UserDefaults::resetStandardForTesting();
}

inline std::shared_ptr<AppController> launch()
{
    EngineRunner::Options options;
    options.headless = true;
    auto controller = AppController::create(std::make_shared<DefaultAppServices>(options));
    if (!controller->didFinishLaunching()) {
        spdlog::critical("The launch failed");
        std::abort();
    }
    return controller;
}

// The game's services over a fresh store, copied from the seed as the
// game's launch does, with one logged-in learner.
class LearnerWorld {
public:
    LearnerWorld()
    {
        installGameServices();
        FileLocations::setDocumentsDirectory(folder.path());
        CoreDataStore::defaultStore().bootstrapPersistantStoreIfRequired(false);
        CoreDataStore::defaultStore().getMainQueueContext();
        const auto learner = StudentFacade::getSharedInstance().createParentAndStudentIfRequired("bench", 1);
        if (!learner) {
            spdlog::critical("No learner for the benchmark");
            std::abort();
        }
        Session::getSharedInstance().beginSessionFor(*learner);
    }
    ~LearnerWorld() { forgetProcessState(); }

    LearnerWorld(const LearnerWorld&) = delete;
    LearnerWorld& operator=(const LearnerWorld&) = delete;

private:
    BenchFolder folder;
};

// A story board plays the learner's current scene, the first unfinished one:
// every other scene of the logged-in learner is marked done.
inline void reachScene(const std::string& name)
{
    const auto studentId = Session::getSharedInstance().getLoggedInStudentId();
    if (!studentId) {
        spdlog::critical("No learner to move to {}", name);
        std::abort();
    }
    for (const auto& row : StudentScene::fetchWithPredicate(
             key(StudentScene::Relationships::student, Student::kEntityIdAttribute) == *studentId, 0)) {
        const auto scene = row->scene();
        const bool target = scene && scene->name() == name;
        row->setStatus(std::string(target ? RecordStatus::NOT_STARTED : RecordStatus::COMPLETED));
    }
    CoreDataStore::defaultContext()->save();
}

// A new director drawing headless at 1024x768 on a manual clock, which is
// returned to be advanced frame by frame.
inline std::shared_ptr<ManualClock> startHeadlessDirector()
{
    auto clock = std::make_shared<ManualClock>();
    Clock::setCurrent(clock);
    Director::resetSharedInstance();
    Director::getSharedInstance().setBackend(HeadlessBackend::create(1024, 768));
    return clock;
}

} // namespace quorvane::GameBench
