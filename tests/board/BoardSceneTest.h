#pragma once
// The fixture of the board scene tests: a store seeded with the shipped
// curriculum and one logged-in learner of grade 1, the build's bundle (art,
// patterns), a fresh director with a running scene, seeded random sources,
// the characters' powers, and stand-ins for the roster characters the board
// makes by class name ("Dovu", "TikTok", "DiamondFire", ...). The board's
// hooks and the registries are emptied afterwards.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/GameBoardDetail.h"
#include "board/PlayStrategy.h"
#include "board/PlayStrategyFactory.h"
#include "board/RoundLearner.h"
#include "board/SceneStrategyLevelTable.h"
#include "board/TipRunner.h"
#include "board/VortleScene.h"
#include "characters/CharacterFactory.h"
#include "characters/CharactersRegistration.h"
#include "characters/LifeStatus.h"
#include "characters/SkeletonCharacter.h"
#include "characters/animation/AnimationType.h"
#include "characters/powers/PowerFactory.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/Student.h"
#include "data/reference/SeedStoreBuilder.h"
#include "data/services/LevelTable.h"
#include "data/services/SkillSummaryBootstrapper.h"
#include "data/settings/Session.h"
#include "data/util/QuorvaneRandom.h"
#include "equations/StudentSkillSummaries.h"
#include "platform/engine/Director.h"
#include "platform/engine/EngineRandom.h"
#include "platform/engine/FontCache.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextImageCache.h"
#include "platform/engine/TextureCache.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/FileLocations.h"
#include "support/StoreTestFixture.h"

namespace quorvane {

// A tip runner that notes the moments it is asked for and ends each at once.
class RecordingTipRunner : public TipRunner {
public:
    RecordingTipRunner(VortleScene& board, std::vector<std::string>& moments) : board(&board), moments(&moments) {}
    void executeTipOnEvent(const std::string& event, const Parameters&, std::int32_t) override
    {
        moments->push_back(event);
        if (board && endMoments) {
            board->onTipForEventExecuted(event);
        }
    }
    bool isBlocked() const override { return blocked; }
    void onTouchBegan() override { ++touchesBegan; }
    void onTouchEnded(std::int32_t) override { ++touchesEnded; }
    void onContinueExecution(std::int32_t) override {}
    void onBeforeExit() override { board = nullptr; }
    int getAttempt() const override { return attempt; }

    VortleScene* board;
    std::vector<std::string>* moments;
    int attempt = 0;
    bool endMoments = false;
    bool blocked = false;
    int touchesBegan = 0;
    int touchesEnded = 0;
};

class BoardSceneTest : public StoreTestFixture {
protected:
    static constexpr double kFrame = Director::kDefaultAnimationInterval;
    // Stand-ins: class name and skeleton name.
    inline static const std::vector<std::pair<std::string, std::string>> StandIns{{"Dovu", "dovu"},
                                                                                  {"TikTok", "tiktok"},
                                                                                  {"DiamondFire", "diamond_fire"},
                                                                                  {"Vododuz", "vododuz"},
                                                                                  {"Treevil", "treevil"}};

    void SetUp() override { setUpFor(DeviceProfile::tablet()); }

    void setUpFor(const DeviceProfile& device)
    {
        StoreTestFixture::SetUp();
        DeviceProfile::setCurrent(device);
        resetEngine();
        EngineRandom::getSharedInstance().seed(1234);
        std::vector<std::string> problems;
        ASSERT_TRUE(SeedStoreBuilder::build(QUORVANE_TEST_BUNDLE, seedPath(), &problems))
            << testing::PrintToString(problems);
        context = startStore();
        SkillSummaryBootstrapper::slot.install(StudentSkillSummaries::getSharedInstance());
        // The seed is copied; art and patterns come from the build's bundle.
        FileLocations::setBundleRoot(QUORVANE_TEST_BUNDLE);
        QuorvaneRandom::getSharedInstance().seed(77);
        learner = StudentFacade::getSharedInstance().createParentAndStudentIfRequired("Nia", 1);
        ASSERT_TRUE(learner);
        Session::getSharedInstance().beginSessionFor(*learner);
        PowerFactory::registry.clear();
        CharactersRegistration::registerPowers();
        for (const auto& [className, skeleton] : StandIns) {
            const std::string name = skeleton;
            CharacterFactory::registry.add(className, [name] {
                auto character = std::make_shared<SkeletonCharacter>();
                character->setName(name);
                character->addAnimation("idle", false, AnimationTypeIdle, LifeStatusAny);
                character->onAfterInit();
                return character;
            });
        }
        LevelTable::slot.install(std::make_shared<SceneStrategyLevelTable>());
        VortleScene::resetSlots();
        stage = SceneNode::create();
        director().runWithScene(stage);
    }

    void TearDown() override
    {
        stage.reset();
        VortleScene::resetSlots();
        LevelTable::slot.install(nullptr);
        PlayStrategyFactory::twoPlayerStrategies.clear();
        CharacterFactory::registry.clear();
        PowerFactory::registry.clear();
        SkillSummaryBootstrapper::slot.install(nullptr);
        resetEngine();
        context.reset();
        StoreTestFixture::TearDown();
    }

    Director& director() { return Director::getSharedInstance(); }
    void step(double seconds) { director().advance(seconds); }

    std::int32_t studentId() const { return learner->entityId().value_or(0); }

    // Puts the engine scene on the stage and lets the board build (0.2 s).
    static constexpr double BuildSeconds = 0.3;
    std::shared_ptr<VortleScene> show(const std::shared_ptr<SceneNode>& engineScene)
    {
        director().replaceScene(engineScene);
        step(kFrame);
        step(BuildSeconds);
        return std::dynamic_pointer_cast<VortleScene>(engineScene->getChildByTag(GameController::BoardLayerTag));
    }

    // A new round's record with the logged-in learner seated, as the board
    // seats them when it is made for a round.
    static std::shared_ptr<GameBoardDetail> newRound(int mode)
    {
        auto detail = GameBoardDetail::create();
        detail->setMode(mode);
        RoundLearner::seatIn(*detail);
        return detail;
    }

    // A layer of the given class with the mode's strategy, in a new engine scene.
    template <class Layer = VortleScene>
    std::pair<std::shared_ptr<SceneNode>, std::shared_ptr<Layer>> makeBoard(const std::string& name, int mode)
    {
        auto engineScene = SceneNode::create();
        auto layer = std::make_shared<Layer>();
        layer->setName(name);
        layer->setPlayStrategy(PlayStrategyFactory::sharedInstance().getPlayStrategyBy(newRound(mode)));
        engineScene->addChild(layer, GameController::BoardLayerZ, GameController::BoardLayerTag);
        return {engineScene, layer};
    }

    std::shared_ptr<ManagedObjectContext> context;
    std::shared_ptr<Student> learner;
    std::shared_ptr<SceneNode> stage;

private:
    static void resetEngine()
    {
        Director::resetSharedInstance();
        RunLoop::getSharedInstance().cancelAll();
        TextureCache::resetSharedInstance();
        SpriteFrameCache::resetSharedInstance();
        FontCache::resetSharedInstance();
        TextImageCache::resetSharedInstance();
    }
};

} // namespace quorvane
