#pragma once
// The fixture of the tip tests: the story fixture plus the tip executors
// registered by name, a level, a learner source with figures the test sets,
// a stand-in board in a running scene, and a runner over tips given as JSON
// text.
#include <map>
#include <memory>
#include <string>

#include "FakeTipScene.h"
#include "StoryTest.h"
#include "board/DefaultSceneStrategy.h"
#include "configuration/json/reader.h"
#include "shell/media/FontUtil.h"
#include "story/StoryRegistration.h"
#include "story/tips/TipDataBuilder.h"
#include "story/tips/TipStudentSource.h"

namespace quorvane {

class FixedTipStudents : public TipStudentSource {
public:
    std::int32_t fetchCountOfRoundsPlayed(std::int32_t) const override { return roundsPlayed; }
    std::int32_t fetchCurrentSceneAttempts(std::int32_t) const override { return sceneAttempts; }
    TipStudent findStudent(std::int32_t studentId) const override { return {studentId, totalCandies}; }

    std::int32_t roundsPlayed = 0;
    std::int32_t sceneAttempts = 0;
    std::int64_t totalCandies = 0;
};

class TipTest : public StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        StoryRegistration::registerTipExecutors();
        scene = runScene();
        board = std::make_unique<FakeTipScene>(*scene);
    }

    void TearDown() override
    {
        if (board && board->runner) {
            board->runner->onBeforeExit();
        }
        board.reset();
        StoryTest::TearDown();
    }

    static std::shared_ptr<const SceneStrategy> level(DefaultSceneStrategy::Definition definition)
    {
        return std::make_shared<DefaultSceneStrategy>(std::move(definition));
    }

    // A story level against TikTok: 10 candies, no taunt.
    static DefaultSceneStrategy::Definition storyLevel()
    {
        DefaultSceneStrategy::Definition definition;
        definition.world = "Monster";
        definition.act = "Zazorare";
        definition.totalCandiesToCollect = 10;
        definition.timeInSeconds = 160;
        definition.isRuveduzToBeShown = true;
        definition.ruveduzCharacter = "Zazorare";
        return definition;
    }

    // Gives the stand-in board the speech bubble that conversation tips speak in.
    void addBubble()
    {
        board->bubble =
            SpeechBubble::create("", FontUtil::HeaderFont, 24, Point{512, 512}, "bubble", 786, 0, kViewWidth / 1.5);
        board->bubble->addToParent(*board->board, 999);
    }

    // Makes the board's runner over the tips of the JSON text.
    void startRunner(const std::string& tips, bool instructions = true,
                     std::shared_ptr<const SceneStrategy> sceneStrategy = level(storyLevel()))
    {
        board->runner = std::make_unique<TipExecutor>(*board, std::move(sceneStrategy), FakeTipScene::kStudentId,
                                                      instructions, builtTips(tips), students);
        board->status = board->runner->getTipExecutionStatus();
    }

    static std::map<std::string, TipDataBuilder::TipList> builtTips(const std::string& tips)
    {
        return TipDataBuilder::getSharedInstance().buildFromJson(json::parse(tips));
    }

    std::shared_ptr<SceneNode> scene;
    std::unique_ptr<FakeTipScene> board;
    std::shared_ptr<FixedTipStudents> students = std::make_shared<FixedTipStudents>();
};

} // namespace quorvane
