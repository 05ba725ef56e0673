// The two-player result: who won and in which colour, the stars earned and
// their reveal left to right from a second on with a burst each, the report
// offer once, the buttons of each mode (one pair between the split halves),
// a rematch that keeps the series, and a layer that leaves stopping it all.
#include <algorithm>

#include "BoardSceneTest.h"
#include "board/MultiPlayerResultLayer.h"
#include "board/MultiPlayerSingleDevicePlayStrategy.h"
#include "board/SplitScreenMultiplayerHelper.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/engine/Label.h"
#include "platform/engine/ParticleSystem.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {
namespace {

using Result = MultiPlayerResultLayer;

// Each test gets a fresh multiplayer helper and a report sender that only records its argument in
// reportCalls. It also gets an empty engine scene, pushed and stepped one frame, that the result
// layers are added to; the rematch test later checks that this scene was replaced.
class MultiPlayerResultLayerTest : public BoardSceneTest {
protected:
    void SetUp() override
    {
        BoardSceneTest::SetUp();
        SplitScreenMultiplayerHelper::resetForTesting();
        // The lambda captures the fixture, so TearDown resets the sender before anything else is
        // torn down.
        Result::reportSender.install([this](bool send) { reportCalls.push_back(send); });
        engineScene = SceneNode::create();
        director().pushScene(engineScene);
        step(kFrame);
    }
    void TearDown() override
    {
        Result::reportSender.reset();
        SplitScreenMultiplayerHelper::resetForTesting();
        engineScene.reset();
        BoardSceneTest::TearDown();
    }

    // Scores are 25 per candy, so the side with more candies always has the higher score here: 14
    // against 3 gives 350 against 75. Every record is player 1 with 20 correct answers to share.
    static std::shared_ptr<GameBoardDetail> record(int mode, std::int32_t ours, std::int32_t theirs)
    {
        auto detail = GameBoardDetail::create();
        detail->setMode(mode);
        detail->setIsPlayer1(true);
        detail->setCandiesEaten(ours);
        detail->setCandiesEatenByOpponent(theirs);
        detail->setScore(ours * 25);
        detail->setScoreOfOpponent(theirs * 25);
        detail->setTotalCorrectAnswers(20);
        return detail;
    }

    // A result over the engine scene, as the board makes it.
    std::shared_ptr<Result> show(const std::shared_ptr<GameBoardDetail>& detail)
    {
        // buttons() looks for the buttons among the engine scene's children, not the layer's. So
        // the layer is placed in the scene before setupWith builds it.
        auto layer = std::make_shared<Result>();
        engineScene->addChild(layer, GameController::ResultLayerZ);
        layer->setupWith(VortleScene::ScreenName, detail);
        return layer;
    }

    static std::shared_ptr<Label> labelWith(const Node& parent, const std::string& text)
    {
        // Only direct children are searched. The first label whose text matches exactly is
        // returned, and nullptr if none does.
        for (const auto& child : parent.getChildren()) {
            auto label = std::dynamic_pointer_cast<Label>(child);
            if (label && label->getString() == text) {
                return label;
            }
        }
        return nullptr;
    }
    static std::vector<bool> goldStarsShown(const Result& layer)
    {
        std::vector<bool> shown;
        // Tags 899, 900 and 901 are the gold stars, left to right. Each has a blank counterpart
        // 100 below it (799 to 801), whose visibility must always be the opposite of its gold
        // star's.
        for (std::int64_t tag = 899; tag <= 901; ++tag) {
            shown.push_back(layer.getChildByTag(tag)->isVisible());
            EXPECT_NE(layer.getChildByTag(tag - 100)->isVisible(), shown.back()) << tag;
        }
        return shown;
    }
    static std::size_t bursts(const Result& layer)
    {
        // Counts only particle systems that are direct children of the layer.
        return static_cast<std::size_t>(
            std::count_if(layer.getChildren().begin(), layer.getChildren().end(), [](const auto& child) {
                return std::dynamic_pointer_cast<ParticleSystem>(child) != nullptr;
            }));
    }
    std::vector<std::shared_ptr<IconWithText>> buttons() const
    {
        std::vector<std::shared_ptr<IconWithText>> found;
        // Only the engine scene's direct children tagged quit or rematch count. If two layers each
        // added their own pair, four would be found.
        for (const auto& child : engineScene->getChildren()) {
            auto button = std::dynamic_pointer_cast<IconWithText>(child);
            if (button && (button->getTag() == Result::QuitButtonTag || button->getTag() == Result::RematchButtonTag)) {
                found.push_back(button);
            }
        }
        return found;
    }

    std::shared_ptr<SceneNode> engineScene;
    std::vector<bool> reportCalls;
};

TEST_F(MultiPlayerResultLayerTest, TheOutcomeIsTheCandiesComparedGreenUnlessLost)
{
    struct Case {
        std::int32_t ours;
        std::int32_t theirs;
        const char* text;
        Color color;
    };
    // Equal candies tie, more win and fewer lose. Both the tie and the win use the win colour, and
    // only a loss uses the loss colour. Each layer is removed before the next case, so labelWith
    // never sees an earlier outcome.
    for (const Case& c : {Case{5, 5, "Its a Tie!", Result::WinColor}, Case{6, 5, "You Win!", Result::WinColor},
                          Case{4, 5, "Bad Luck!", Result::LossColor}}) {
        SCOPED_TRACE(c.text);
        const auto layer = show(record(GameBoardDetail::ModeSplitScreen, c.ours, c.theirs));
        const auto outcome = labelWith(*layer, c.text);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->getColor(), c.color);
        EXPECT_TRUE(labelWith(*layer, "Yours"));
        EXPECT_TRUE(labelWith(*layer, "Theirs"));
        layer->removeFromParentAndCleanup(true);
    }
}

TEST_F(MultiPlayerResultLayerTest, StarsComeFromTheHigherScoreAndTheShareOfCorrectCandiesEaten)
{
    struct Case {
        const char* name;
        bool higherScore;
        std::int32_t eaten;
        std::int32_t total;
        int stars;
    };
    // r is eaten over total. At r 0.4 the higher score earns 2 stars and the lower earns 1. The
    // lower score earns none at 0.39, 1 up to 0.69 and 2 at 1. The higher earns 3 at 0.7. With no
    // correct answers at all (total 0), the higher score still earns 1.
    const std::vector<Case> cases{
        {"higher score, r 0.7", true, 7, 10, 3},
        {"lower score, r 0.39", false, 39, 100, 0},
        {"lower score, r 0.4", false, 4, 10, 1},
        {"higher score, r 0.4", true, 4, 10, 2},
        {"lower score, r 0.69", false, 69, 100, 1},
        {"lower score, r 1", false, 10, 10, 2},
        {"higher score, no correct candies", true, 3, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto detail = record(GameBoardDetail::ModeTwoDevices, c.eaten, 0);
        detail->setScore(c.higherScore ? 100 : 10);
        detail->setScoreOfOpponent(50);
        detail->setTotalCorrectAnswers(c.total);
        const auto layer = show(detail);
        EXPECT_EQ(layer->getNumberOfStars(), c.stars);
        layer->removeFromParentAndCleanup(true);
    }
}

TEST_F(MultiPlayerResultLayerTest, StarsAreRevealedLeftCentreRightFromASecondOnWithABurstEach)
{
    // 14 eaten out of 20 correct answers gives r 0.7, with the higher score (350 to 75), which is
    // 3 stars by the table above.
    auto detail = record(GameBoardDetail::ModeSplitScreen, 14, 3);
    const auto layer = show(detail);
    ASSERT_EQ(layer->getNumberOfStars(), 3);
    EXPECT_EQ(goldStarsShown(*layer), (std::vector<bool>{false, false, false}));
    struct Moment {
        double seconds;
        std::vector<bool> shown;
    };
    // The first star appears at 1.0 s and the others follow 0.5 s apart, at 1.5 and 2.0. At 0.95
    // and 1.45 nothing new has appeared yet.
    const std::vector<Moment> timeline{{0.95, {false, false, false}}, {1.0, {true, false, false}},
                                       {1.45, {true, false, false}},  {1.5, {true, true, false}},
                                       {2.0, {true, true, true}},     {4.0, {true, true, true}}};
    double now = 0.0;
    for (const auto& moment : timeline) {
        SCOPED_TRACE(moment.seconds);
        // Each step covers the gap since the previous moment, and now keeps the 1e-6 overshoot.
        // The clock therefore always sits just past each listed moment, e.g. 1.0 + 1e-6 and then
        // 1.5 + 1e-6, without the overshoots adding up.
        step(moment.seconds - now + 1e-6);
        now = moment.seconds + 1e-6;
        EXPECT_EQ(goldStarsShown(*layer), moment.shown);
        // At 1.0 s exactly one star has been revealed, so exactly one burst must exist.
        if (moment.seconds == 1.0) {
            EXPECT_EQ(bursts(*layer), 1U);
        }
    }
    // Once the reveal is done, the report offer has been made once, with false. The star tag has
    // moved one past the last gold star, 901.
    EXPECT_EQ(reportCalls, std::vector<bool>{false});
    EXPECT_EQ(layer->getCurrentStarTag(), 902);
}

// What the audio back end was asked to play, by name (the bundle's encoding
// aside).
std::vector<std::string> playedSounds()
{
    std::vector<std::string> names;
    // The reference dynamic_cast throws std::bad_cast if the engine runs any other backend. stem()
    // drops the folder and extension, so names compare as "star" whatever the bundle's encoding.
    const auto& silent = dynamic_cast<const SilentAudioBackend&>(AudioEngine::getSharedInstance().backend());
    for (const auto& file : silent.playedEffects()) {
        names.push_back(file.stem().string());
    }
    return names;
}

TEST_F(MultiPlayerResultLayerTest, TheRevealSoundsTheSoloFanfareOnceForTheScreenAndAChimeForEachStar)
{
    // The audio settings are reread before checking that sound is on, since the reveal plays
    // nothing otherwise.
    QuorvaneCocosUtil::getSharedInstance().refreshAudioSettings();
    ASSERT_TRUE(QuorvaneCocosUtil::getSharedInstance().isSoundEnabled());
    struct Case {
        const char* name;
        int mode;
        bool player1;
        std::int32_t ours;
        std::int32_t theirs;
        std::vector<std::string> sounds;
    };
    // Player 2's 9 of 20 with the lower score earns 1 star, and 2 of 20 earns none. The win-bonus
    // sound is heard exactly in the two cases where the record is player 1.
    const std::vector<Case> cases{
        {"split screen, player 1 wins",
         GameBoardDetail::ModeSplitScreen,
         true,
         14,
         3,
         {"win-bonus", "star", "star", "star"}},
        // The other half of the same screen: its own stars, no second fanfare.
        {"split screen, player 2 loses", GameBoardDetail::ModeSplitScreen, false, 9, 14, {"star"}},
        {"two devices, lost without a star", GameBoardDetail::ModeTwoDevices, true, 2, 9, {"win-bonus"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Played sounds accumulate across cases, so each case compares only what it added after
        // this count.
        const std::size_t before = playedSounds().size();
        auto detail = record(c.mode, c.ours, c.theirs);
        detail->setIsPlayer1(c.player1);
        const auto layer = show(detail);
        // This is long enough for the delay and all three stars, plus a frame.
        step(Result::RevealDelay + 3.0 * Result::StarInterval + kFrame);
        const auto all = playedSounds();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.sounds);
        layer->removeFromParentAndCleanup(true);
    }
}

TEST_F(MultiPlayerResultLayerTest, NoStarLeavesTheBlankRowWithoutBurstsButStillOffersTheReports)
{
    // 2 of 20 with the lower score is r 0.1, so no star.
    auto detail = record(GameBoardDetail::ModeSplitScreen, 2, 9);
    const auto layer = show(detail);
    ASSERT_EQ(layer->getNumberOfStars(), 0);
    step(3.0);
    EXPECT_EQ(goldStarsShown(*layer), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(bursts(*layer), 0U);
    EXPECT_EQ(reportCalls, std::vector<bool>{false});
}

TEST_F(MultiPlayerResultLayerTest, ALayerThatLeavesStopsItsReveal)
{
    // At 1.2 s only the left star is shown. After the removal the centre star never appears, and
    // the star tag stays at 900, the next one due. The extra 3 s add no second report offer.
    const auto layer = show(record(GameBoardDetail::ModeSplitScreen, 14, 3));
    step(1.2);
    EXPECT_EQ(goldStarsShown(*layer), (std::vector<bool>{true, false, false}));
    const auto centre = layer->getChildByTag(900);
    layer->removeFromParentAndCleanup(true);
    step(3.0);
    EXPECT_FALSE(centre->isVisible());
    EXPECT_EQ(layer->getCurrentStarTag(), 900);
    EXPECT_EQ(reportCalls.size(), 1U);

    // Leaving before the reveal starts offers no reports either.
    const auto early = show(record(GameBoardDetail::ModeSplitScreen, 14, 3));
    step(0.5);
    // This layer is removed at 0.5 s, before the first star at 1.0 s, and the report count stays
    // at 1.
    early->removeFromParentAndCleanup(true);
    step(3.0);
    EXPECT_EQ(reportCalls.size(), 1U);
}

TEST_F(MultiPlayerResultLayerTest, TheSplitScreenHasOnePairOfButtonsAndEachResultItsSeries)
{
    // The right half is the swap of the left, so it reads 4 candies, 1 win and 3 losses against
    // the left's 6, 3 and 1.
    auto left = record(GameBoardDetail::ModeSplitScreen, 6, 4);
    left->setWins(3);
    left->setOtherWins(1);
    const auto leftLayer = show(left);
    const auto rightLayer = show(left->cloneAndSwapPlayerInformation());
    // Both layers share the engine scene, yet only one quit and one rematch button exist there.
    const auto found = buttons();
    ASSERT_EQ(found.size(), 2U);
    for (const auto& button : found) {
        EXPECT_EQ(button->getString(), "");
        EXPECT_EQ(button->getZOrder(), Result::ButtonZ);
    }
    for (const auto& [layer, ours, wins, losses] :
         {std::tuple{leftLayer, "6", "3", "1"}, std::tuple{rightLayer, "4", "1", "3"}}) {
        SCOPED_TRACE(ours);
        EXPECT_TRUE(labelWith(*layer, "Wins"));
        EXPECT_TRUE(labelWith(*layer, "Losses"));
        EXPECT_TRUE(labelWith(*layer, wins));
        EXPECT_TRUE(labelWith(*layer, losses));
    }
    step(3.0);
    // One report offer per layer.
    EXPECT_EQ(reportCalls.size(), 2U);
}

TEST_F(MultiPlayerResultLayerTest, TwoDevicesShowExitAndReplayAndNoSeries)
{
    const auto layer = show(record(GameBoardDetail::ModeTwoDevices, 6, 4));
    std::vector<std::string> labels;
    for (const auto& button : buttons()) {
        labels.push_back(button->getString());
    }
    // The labels are sorted so that the comparison does not depend on the order of the scene's
    // children.
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"Exit", "Replay"}));
    EXPECT_FALSE(labelWith(*layer, "Wins"));
    EXPECT_FALSE(labelWith(*layer, "Losses"));
}

TEST_F(MultiPlayerResultLayerTest, ARematchKeepsTheLearnersAndTheSeriesAndStartsANewClock)
{
    // The split-screen strategy is registered here, since the rematch builds a new board through
    // this factory.
    PlayStrategyFactory::twoPlayerStrategies.add(
        PlayStrategyFactory::modeKey(GameBoardDetail::ModeSplitScreen),
        [](auto detail) { return std::make_shared<MultiPlayerSingleDevicePlayStrategy>(std::move(detail)); });
    const auto opponent = StudentFacade::getSharedInstance().createParentAndStudentIfRequired("Bo", 1);
    auto detail = record(GameBoardDetail::ModeSplitScreen, 6, 4);
    detail->setStudentId(studentId());
    detail->setOtherStudentId(opponent->entityId());
    detail->setWins(3);
    detail->setCountTime(12);
    const auto layer = show(detail);
    // One frame later the running scene must be a new one, holding a board under the board layer
    // tag.
    layer->onRematchWithSamePlayerClicked();
    step(kFrame);
    const auto next = director().getRunningScene();
    ASSERT_NE(next, engineScene);
    const auto board = std::dynamic_pointer_cast<VortleScene>(next->getChildByTag(GameController::BoardLayerTag));
    ASSERT_TRUE(board);
    const auto& nextRecord = board->playStrategy()->gameBoardDetail();
    EXPECT_EQ(board->getName(), VortleScene::ScreenName);
    // The new board's record keeps the 3 wins and the opponent, and its candy tally starts at 0.
    EXPECT_EQ(nextRecord->wins(), 3);
    EXPECT_EQ(nextRecord->candiesEaten(), 0);
    EXPECT_EQ(nextRecord->otherStudentId(), opponent->entityId());
    // The clock was zeroed, so the new round takes the level's full time.
    EXPECT_EQ(nextRecord->countTime(), 90);
    // The same two learners start again soon, without the chooser.
    step(SplitScreenMultiplayerHelper::KnownOpponentDelay + BuildSeconds);
    // The board has a response only after the helper's delay for a known opponent and the board's
    // build time.
    EXPECT_TRUE(board->response());
}

} // namespace
} // namespace quorvane
