#pragma once
// A fixture that opens one registered screen at a time as the game opens it:
// every registration, the build's bundle with its art at real sizes, a
// logged-in learner, the screen left to settle on the manual clock. Each
// opening may start from a fresh world, so one screen's leftovers never
// colour the next one's findings. The censuses over every screen share it.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "data/accounts/StudentFacade.h"
#include "data/model/CoreDataStore.h"
#include "data/model/Student.h"
#include "data/services/LevelTable.h"
#include "data/services/SkillProgressRules.h"
#include "data/services/SkillSummaryBootstrapper.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/ServerSettingsFactory.h"
#include "data/settings/Session.h"
#include "data/util/QuorvaneRandom.h"
#include "game/GameStartup.h"
#include "platform/engine/SceneNode.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/services/HttpClient.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/media/WebpTextureLoader.h"
#include "shell/screens/ScreenRegistry.h"
#include "shell/startup/ShellServices.h"
#include "story/SceneClassRegistry.h"
#include "support/EngineTest.h"
#include "support/GameSingletons.h"

namespace quorvane {

// Below this displayed opacity a node is not meant to be seen: a text or
// picture fading in or out neither reads nor covers.
constexpr double kShownOpacity = 0.15;

class ScreenCensus : public EngineTest {
protected:
    // Long enough for the home screen's fade-in (2.5 s) and its corner button's
    // arrival (1 s wait, 1 s move); screens keep animating after it.
    static constexpr double kSettleSeconds = 3.0;
    // Every request of the census goes to a host that does not resolve: it
    // fails at once, or at the latest when it times out.
    static constexpr double kAnswerWaitSeconds = HttpClient::kDefaultTimeoutSeconds + 10.0;
    static constexpr std::int32_t kLearnerGrade = 1;
    static constexpr const char* kLearnerLogin = "census";

    // The device every opening is laid out for; a census of both sizes sets
    // it before each opening.
    DeviceProfile device = DeviceProfile::tablet();

    void SetUp() override
    {
        EngineTest::SetUp();
        DeviceProfile::setCurrent(device);
        resetGameSingletons();
        QuorvaneRandom::getSharedInstance().seed(1);
        GameStartup::registerAll();
        QuorvaneCocosUtil::getSharedInstance().refreshAudioSettings();
        CoreDataStore::defaultStore().bootstrapPersistantStoreIfRequired(false);
        auto learner =
            StudentFacade::getSharedInstance().createParentAndStudentIfRequired(kLearnerLogin, kLearnerGrade);
        ASSERT_NE(learner, nullptr);
        Session::getSharedInstance().beginSessionFor(*learner);
    }

    void TearDown() override
    {
        director().end();
        // PNG copies of decoded art may still be on their way into the data folder.
        if (auto loader = ShellServices::getTextureLoader()) {
            loader->waitForPendingWrites();
        }
        SceneClassRegistry::removeAll();
        LevelTable::slot.install(nullptr);
        SkillProgressRules::slot.install(nullptr);
        SkillSummaryBootstrapper::slot.install(nullptr);
        ServerSettingsFactory::slot.install(nullptr);
        ServerSettings::resetSharedInstanceForTesting();
        resetGameSingletons();
        EngineTest::TearDown();
    }

    // A new world for the next opening: fresh folders, store, learner and engine.
    void startOver()
    {
        TearDown();
        SetUp();
    }

    // Opens the screen and lets it settle; false when it cannot be made.
    bool open(const std::string& screen)
    {
        auto scene = ScreenRegistry::registry.create(screen);
        if (!scene) {
            return false;
        }
        HttpClient& network = HttpClient::sharedClient();
        const std::uint64_t asked = network.requestsTaken();
        director().runWithScene(scene);
        director().applyPendingSceneChange();
        step(kSettleSeconds);
        // A screen that asked the network shows its answer (the alert over a
        // page that cannot load) whenever it comes: that settles too, however
        // late the answer was on a loaded machine.
        if (network.requestsTaken() != asked) {
            EXPECT_TRUE(network.waitUntilIdle(kAnswerWaitSeconds)) << screen << ": no answer";
            step(kSettleSeconds);
        }
        director().applyPendingSceneChange();
        return director().getRunningScene() != nullptr;
    }
};

} // namespace quorvane
