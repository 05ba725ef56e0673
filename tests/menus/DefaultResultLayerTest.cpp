#include "menus/DefaultResultLayer.h"

#include <gtest/gtest.h>

#include "board/ResultLayer.h"
#include "characters/roster/DovuEatingCandies.h"
#include "data/services/LevelTable.h"
#include "menus/MenusRegistration.h"
#include "platform/engine/Label.h"
#include "platform/engine/RunLoop.h"
#include "story/StoryPlayerTest.h"

namespace quorvane {
namespace {

// The result monster on a plain node, remembering what it was asked to play.
class RecordingMonster : public BaseCharacter {
public:
    RecordingMonster() : node(Node::create()) {}
    std::shared_ptr<Node> getRootNode() const override { return node; }
    using BaseCharacter::getRootNode;
    // Dropping the node lets the monster's root be released.
    void resetRootNode() override { node.reset(); }
    // Looping plays are recorded with a " loop" suffix, so the expected call lists also pin down
    // whether each animation loops.
    int playAnimation(const std::string& name, bool loop) override
    {
        calls.push_back(loop ? name + " loop" : name);
        return 0;
    }
    void stopAnimation(const std::string& name) override { calls.push_back("stop " + name); }
    void resetCharacter() override { calls.push_back("reset"); }

    std::shared_ptr<Node> node;
    std::vector<std::string> calls;
};

// Every board level asks for the same candy total.
class FixedTargetLevels : public LevelTable {
public:
    // The candy count a learner needs for the board level; the move-on cases use kTarget and
    // kTarget - 1 to land on either side of it.
    static constexpr std::int32_t kTarget = 20;
    // Ignores the scene and returns no strategy with the fixed target.
    Level findStrategyFor(const StudentScene&) const override { return Level{std::nullopt, kTarget}; }
};

class DefaultResultLayerTest : public StoryPlayerTest {
protected:
    void SetUp() override
    {
        StoryPlayerTest::SetUp();
        // Clears state from an earlier run, since the next-screen test calls TearDown and SetUp
        // again for each case.
        boardRequests.clear();
        ratingRequests.clear();
        monster.reset();
        elapsed = 0.0;
        // The board finds the screen the way start-up registers it.
        MenusRegistration::registerAll();
        LevelTable::slot.install(std::make_shared<FixedTargetLevels>());
        // Builds a fresh recording monster on each request and keeps it in monster, so tests can
        // read the calls it received.
        CharacterFactory::registry.add(DovuEatingCandies::ClassName, [this] {
            monster = std::make_shared<RecordingMonster>();
            return monster;
        });
        // Logs the star count and returns reviewShown, which decides whether the next screen waits
        // 1.0 s or 5.0 s.
        DefaultResultLayer::ratingPrompt.install([this](int stars) {
            ratingRequests.push_back(stars);
            return reviewShown;
        });
    }

    void TearDown() override
    {
        // Removes both overrides and cancels pending run-loop work, so no callback from this test
        // fires in the next one.
        DefaultResultLayer::ratingPrompt.install(nullptr);
        LevelTable::slot.install(nullptr);
        RunLoop::getSharedInstance().cancelAll();
        StoryPlayerTest::TearDown();
    }

    static std::shared_ptr<GameBoardDetail> record(std::int32_t eaten, std::int32_t correct, std::int32_t secondsLeft,
                                                   std::int32_t mode = GameBoardDetail::ModeStory)
    {
        auto detail = GameBoardDetail::create();
        detail->setCandiesEaten(eaten);
        detail->setTotalCorrectAnswers(correct);
        detail->setCountTime(secondsLeft);
        detail->setMode(mode);
        detail->setStudentId(kStudentId);
        return detail;
    }

    // A board scene over a home stand-in, with the result layer on it as
    // the board places it; answers the layer.
    std::shared_ptr<DefaultResultLayer> showResult(const std::string& boardName,
                                                   const std::shared_ptr<GameBoardDetail>& detail)
    {
        director().runWithScene(standInScene("Home", "Home"));
        boardScene = standInScene("VortleScene", boardName);
        director().pushScene(boardScene);
        director().applyPendingSceneChange();
        // The factory is found only because SetUp ran MenusRegistration::registerAll. If it is
        // missing, the expectation fails and a null layer is returned.
        const auto* factory = ResultLayer::registry.find(DefaultResultLayer::ClassName);
        EXPECT_NE(factory, nullptr);
        auto layer = std::dynamic_pointer_cast<DefaultResultLayer>(factory ? (*factory)() : nullptr);
        EXPECT_NE(layer, nullptr);
        if (layer) {
            boardScene->addChild(layer, 1000);
            layer->setupWith(boardName, detail);
        }
        return layer;
    }

    // Steps the clock to `seconds` after the layer was set up.
    void stepTo(double seconds)
    {
        // Steps only the difference: after stepTo(0.15), stepTo(0.85) advances the clock by 0.7 s.
        step(seconds - elapsed);
        elapsed = seconds;
    }

    static std::string counterText(const DefaultResultLayer& layer)
    {
        auto label = std::dynamic_pointer_cast<Label>(layer.getChildByTag(DefaultResultLayer::CounterLabelTag));
        // A missing label shows up as a string mismatch instead of a crash.
        return label ? label->getString() : "(no label)";
    }

    static bool isShown(const DefaultResultLayer& layer, std::int64_t tag)
    {
        auto node = layer.getChildByTag(tag);
        return node && node->isVisible();
    }

    std::shared_ptr<SceneNode> boardScene;
    std::shared_ptr<RecordingMonster> monster;
    std::vector<int> ratingRequests;
    bool reviewShown = false;
    double elapsed = 0.0;
};

// 9 of 10 eaten gives 3 stars, 8 of 10 gives 2, 7 of 9 (about 0.78) and 5 of 10 give 1, and 4 of
// 10 gives 0. No correct answers gives 1. Seconds left give 3, even with 0 or 1 eaten, or with the
// opponent ahead.
TEST(DefaultResultLayerStarsTest, StarsFollowTheShareEatenAndTheTimeLeft)
{
    struct Case {
        std::int32_t eaten;
        std::int32_t correct;
        std::int32_t secondsLeft;
        std::int32_t score;
        std::int32_t opponentScore;
        int stars;
    };
    const std::vector<Case> cases = {
        {9, 10, 0, 0, 0, 3},
        {8, 10, 0, 0, 0, 2},
        {5, 10, 0, 0, 0, 1},
        {4, 10, 0, 0, 0, 0},
        {0, 10, 12, 0, 0, 3},
        {0, 0, 0, 0, 0, 1},
        {0, 10, 0, 0, 0, 0},
        {7, 9, 0, 0, 0, 1},
        // Seconds left earn the second and third stars even for a lost round.
        {1, 10, 5, 0, 40, 3},
        // A share computed in integers would round 89 of 100 down to 0.
        {89, 100, 0, 0, 0, 2},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.eaten << "/" << entry.correct << " with " << entry.secondsLeft
                                        << " s left");
        GameBoardDetail detail;
        detail.setCandiesEaten(entry.eaten);
        detail.setTotalCorrectAnswers(entry.correct);
        detail.setCountTime(entry.secondsLeft);
        detail.setScore(entry.score);
        detail.setScoreOfOpponent(entry.opponentScore);
        // computeNumberOfStars is static, so a stack record is enough and no layer is built.
        EXPECT_EQ(DefaultResultLayer::computeNumberOfStars(detail), entry.stars);
    }
}

TEST_F(DefaultResultLayerTest, TheTimelineCountsShowsTheMonsterAndTheStarsThenAsksForARating)
{
    addLearner({{kBoard, RecordStatus::IN_PROGRESS}});
    auto layer = showResult(kScenes[kBoard].name, record(9, 10, 0));
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(monster, nullptr);
    // 9 of 10 gives 3 stars, and at set-up only the three blank stars, tags 799 to 801, are shown.
    EXPECT_EQ(layer->getNumberOfStars(), 3);
    EXPECT_EQ(counterText(*layer), "X 0");
    for (std::int64_t tag : {799, 800, 801}) {
        EXPECT_TRUE(isShown(*layer, tag)) << tag;
    }

    // The counter adds one candy per 0.1 s: 0 at 0.05 s, 1 at 0.15 s, 8 at 0.85 s, then it holds
    // at the 9 eaten.
    stepTo(0.05);
    EXPECT_EQ(counterText(*layer), "X 0");
    stepTo(0.15);
    EXPECT_EQ(counterText(*layer), "X 1");
    stepTo(0.85);
    EXPECT_EQ(counterText(*layer), "X 8");
    stepTo(1.95);
    EXPECT_EQ(counterText(*layer), "X 9");
    EXPECT_TRUE(monster->calls.empty());

    // The monster's eating loop starts at 2 s.
    stepTo(2.05);
    EXPECT_EQ(monster->calls, std::vector<std::string>{"candy_eating2 loop"});

    // Stars come left, centre, right, every half second from 4.5 s.
    struct StarCase {
        double at;
        std::vector<bool> goldShown;
    };
    const std::vector<StarCase> stars = {
        {4.45, {false, false, false}},
        {4.55, {true, false, false}},
        {5.05, {true, true, false}},
        {5.55, {true, true, true}},
    };
    for (const StarCase& entry : stars) {
        SCOPED_TRACE(entry.at);
        stepTo(entry.at);
        for (int i = 0; i < 3; ++i) {
            // Tags 899 to 901 are the gold stars and 799 to 801 the blanks at the same spots; at
            // each time exactly one of each pair is shown.
            EXPECT_EQ(isShown(*layer, 899 + i), entry.goldShown[static_cast<std::size_t>(i)]) << i;
            EXPECT_EQ(isShown(*layer, 799 + i), !entry.goldShown[static_cast<std::size_t>(i)]) << i;
        }
    }
    // The eating loop is stopped and the monster reset before the star animations; the second and
    // third stars each play their own animation.
    const std::vector<std::string> played = {"candy_eating2 loop", "stop candy_eating2", "reset", "2_star", "3_star"};
    EXPECT_EQ(monster->calls, played);

    // The rating step waits 2.0 s and 0.4 s per star after 4.5 s.
    stepTo(7.65);
    EXPECT_TRUE(ratingRequests.empty());
    // With three stars the rating comes at 4.5 + 2.0 + 3 × 0.4 = 7.7 s, so it is absent at 7.65 s
    // and present at 7.75 s.
    stepTo(7.75);
    EXPECT_EQ(ratingRequests, std::vector<int>{3});
    // Asking for a rating does not by itself request a board.
    EXPECT_TRUE(boardRequests.empty());
}

TEST_F(DefaultResultLayerTest, WithNoStarTheRatingComesAtSixAndAHalfSeconds)
{
    addLearner({{kBoard, RecordStatus::IN_PROGRESS}});
    auto layer = showResult(kScenes[kBoard].name, record(0, 10, 0));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getNumberOfStars(), 0);

    stepTo(1.0);
    EXPECT_EQ(counterText(*layer), "X 0");
    // With no star the rating comes at 4.5 + 2.0 = 6.5 s.
    stepTo(6.45);
    EXPECT_TRUE(ratingRequests.empty());
    stepTo(6.55);
    EXPECT_EQ(ratingRequests, std::vector<int>{0});
    for (std::int64_t tag : {899, 900, 901}) {
        EXPECT_FALSE(isShown(*layer, tag)) << tag;
    }
    // No star animation follows the reset.
    EXPECT_EQ(monster->calls, (std::vector<std::string>{"candy_eating2 loop", "stop candy_eating2", "reset"}));
}

TEST_F(DefaultResultLayerTest, TheNextScreenMovesTheStoryOnOrReplaysTheLevel)
{
    struct Case {
        const char* what;
        bool practice;
        std::int32_t learnerCandies;
        bool reviewShown;
        // Expected: a replay (board request) or the story moved on.
        bool replay;
        std::string replayName;
        int replayMode;
    };
    // With the target met, the board is marked COMPLETED and the worlds scene runs. One candy
    // short, the same board is replayed in story mode and stays IN_PROGRESS. Practice mode replays
    // with an empty name. After a review request the replay waits 5.0 s.
    const std::vector<Case> cases = {
        {"complete", false, FixedTargetLevels::kTarget, false, false, "", 0},
        {"incomplete", false, FixedTargetLevels::kTarget - 1, false, true, kScenes[kBoard].name,
         GameBoardDetail::ModeStory},
        {"practice", true, FixedTargetLevels::kTarget, false, true, "", GameBoardDetail::ModePractice},
        {"incomplete after a review request", false, 0, true, true, kScenes[kBoard].name, GameBoardDetail::ModeStory},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        // Resets the whole fixture between cases within this one test.
        TearDown();
        SetUp();
        reviewShown = entry.reviewShown;
        addLearner({{kCapture, RecordStatus::COMPLETED},
                    {kBoard, RecordStatus::IN_PROGRESS},
                    {kWorlds, RecordStatus::NOT_STARTED}},
                   entry.learnerCandies);
        const std::string name = entry.practice ? std::string("VortleScene") : kScenes[kBoard].name;
        const int mode = entry.practice ? GameBoardDetail::ModePractice : GameBoardDetail::ModeStory;
        auto layer = showResult(name, record(9, 10, 0, mode));
        ASSERT_NE(layer, nullptr);

        // Rating at 7.7 s; the next screen 1.0 s (5.0 s after a review request) later.
        const double next = 7.7 + (entry.reviewShown ? 5.0 : 1.0);
        stepTo(next - 0.05);
        // Applies any queued scene change, so that 0.05 s early it is clear none was queued yet.
        director().applyPendingSceneChange();
        EXPECT_EQ(director().getRunningScene(), boardScene);
        EXPECT_TRUE(boardRequests.empty());
        stepTo(next + 0.05);
        director().applyPendingSceneChange();
        if (entry.replay) {
            ASSERT_EQ(boardRequests.size(), 1U);
            EXPECT_EQ(boardRequests[0].name, entry.replayName);
            EXPECT_EQ(boardRequests[0].mode, entry.replayMode);
            // On a replay the result layer is detached from its parent.
            EXPECT_EQ(layer->getParent(), nullptr);
            EXPECT_EQ(layerName(director().getRunningScene()), entry.replayName);
            EXPECT_EQ(statusOf(kBoard), RecordStatus::IN_PROGRESS);
        } else {
            EXPECT_TRUE(boardRequests.empty());
            EXPECT_EQ(statusOf(kBoard), RecordStatus::COMPLETED);
            EXPECT_EQ(layerName(director().getRunningScene()), kScenes[kWorlds].name);
        }
    }
}

TEST_F(DefaultResultLayerTest, TheCountAndTheMoveOnStopOnceTheLayerHasLeft)
{
    addLearner({{kBoard, RecordStatus::IN_PROGRESS}});
    auto layer = showResult(kScenes[kBoard].name, record(9, 10, 0));
    ASSERT_NE(layer, nullptr);
    stepTo(0.35);
    // At 0.35 s the counter has reached 3.
    EXPECT_EQ(layer->getCurrentCandiesEaten(), 3);

    // The board's scene goes away (the learner quit) during the count.
    director().popScene();
    director().applyPendingSceneChange();
    stepTo(20.0);
    // After the pop the count stays at 3, and at 20 s no run-loop entry is left for the layer, no
    // rating was asked and no board was requested.
    EXPECT_EQ(layer->getCurrentCandiesEaten(), 3);
    EXPECT_EQ(RunLoop::getSharedInstance().getPendingCount(layer->weak_from_this()), 0U);
    EXPECT_TRUE(ratingRequests.empty());
    EXPECT_TRUE(boardRequests.empty());
    EXPECT_EQ(layerName(director().getRunningScene()), "Home");
}

TEST_F(DefaultResultLayerTest, APendingMoveOnIsDroppedWhenTheLayerLeavesFirst)
{
    addLearner({{kBoard, RecordStatus::IN_PROGRESS}});
    auto layer = showResult(kScenes[kBoard].name, record(9, 10, 0));
    ASSERT_NE(layer, nullptr);
    // The rating came at 7.7 s and the move-on was due at 8.7 s. Popping at 8 s must cancel it.
    stepTo(8.0);
    ASSERT_EQ(ratingRequests.size(), 1U);

    director().popScene();
    director().applyPendingSceneChange();
    stepTo(12.0);
    director().applyPendingSceneChange();
    EXPECT_TRUE(boardRequests.empty());
    EXPECT_EQ(layerName(director().getRunningScene()), "Home");
}

TEST_F(DefaultResultLayerTest, TheCountGoesOnWhileTheDirectorIsPausedAndTheTimersWait)
{
    addLearner({{kBoard, RecordStatus::IN_PROGRESS}});
    auto layer = showResult(kScenes[kBoard].name, record(9, 10, 0));
    ASSERT_NE(layer, nullptr);
    director().pause();
    // The counter still reaches 9 during the 2.5 s pause, but the monster's 2 s timer does not
    // fire.
    stepTo(2.5);
    EXPECT_EQ(counterText(*layer), "X 9");
    EXPECT_TRUE(monster->calls.empty());

    director().resume();
    // After resuming at 2.5 s, the 2.1 s that follow are enough for the monster's timer to start
    // the loop.
    stepTo(4.6);
    EXPECT_EQ(monster->calls, std::vector<std::string>{"candy_eating2 loop"});
}

TEST_F(DefaultResultLayerTest, TheCounterSitsRightOfTheCandyAndTheStarsInTwoRows)
{
    const double width = 1024.0;
    const double height = 768.0;
    // Writes images of known sizes, a 40 × 48 candy and 100 × 95 stars, so that the drawn sizes
    // can be computed.
    writeWebp(DefaultResultLayer::CounterCandyImage, 40, 48);
    for (const char* side : {"left", "center", "right"}) {
        for (const char* suffix : {"", "-blank"}) {
            writeWebp(std::string(DefaultResultLayer::StarImageFolder) + side + suffix + ".webp", 100, 95);
        }
    }
    addLearner({{kBoard, RecordStatus::IN_PROGRESS}});
    auto layer = showResult(kScenes[kBoard].name, record(0, 0, 0));
    ASSERT_NE(layer, nullptr);

    auto label = layer->getChildByTag(DefaultResultLayer::CounterLabelTag);
    ASSERT_NE(label, nullptr);
    // The candy is drawn H/16 = 48 high, so 40 wide.
    EXPECT_NEAR(label->getPosition().x, width / 2.0 + 1.1 * 40.0 + label->getContentSize().width / 2.0, 1e-9);
    // 4.2 × 768 / 7 = 460.8.
    EXPECT_NEAR(label->getPosition().y, 4.2 * height / 7.0, 1e-9);

    struct Case {
        std::int64_t tag;
        double x;
        double y;
        double drawnWidth;
    };
    // Gold stars are drawn 1024 / 5.2 ≈ 196.9 wide, and blanks 0.6 of that, ≈ 118.2.
    const double gold = width / 5.2;
    const double blank = 0.6 * width / 5.2;
    // 2.95 × 768 / 4 = 566.4, passed through float to match the layer's stored precision. The
    // centre star sits higher, at 3.18 × 768 / 4 = 610.56.
    const double sideY = static_cast<float>(2.95 * height / 4.0);
    // Side stars are offset from the centre by half a star's width plus a gap: 1024 / 15 for
    // blanks and 1024 / 25 for gold.
    const std::vector<Case> cases = {
        {800, width / 2.0, 3.18 * height / 4.0, blank},
        {799, width / 2.0 - blank / 2.0 - width / 15.0, sideY, blank},
        {801, width / 2.0 + blank / 2.0 + width / 15.0, sideY, blank},
        {900, width / 2.0, 3.18 * height / 4.0, gold},
        {899, width / 2.0 - gold / 2.0 - width / 25.0, sideY, gold},
        {901, width / 2.0 + gold / 2.0 + width / 25.0, sideY, gold},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.tag);
        auto star = layer->getChildByTag(entry.tag);
        ASSERT_NE(star, nullptr);
        EXPECT_NEAR(star->getPosition().x, entry.x, 1e-6);
        EXPECT_NEAR(star->getPosition().y, entry.y, 1e-6);
        EXPECT_NEAR(star->getContentSize().width * star->getScale(), entry.drawnWidth, 1e-6);
        EXPECT_EQ(star->getZOrder(), DefaultResultLayer::StarZ);
    }
    ASSERT_NE(monster, nullptr);
    EXPECT_NEAR(monster->node->getPosition().x, width / 2.0, 1e-9);
    // The monster's root is centred at x = 512 and y = 4.3 × 768 / 14 ≈ 235.9.
    EXPECT_NEAR(monster->node->getPosition().y, 4.3 * height / 14.0, 1e-9);
}

} // namespace
} // namespace quorvane
