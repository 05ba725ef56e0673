// The split screen on real boards: two turned halves of one round, the
// opponent chosen (or known, or remembered) before the match starts, the
// chooser's cancel taking both halves home, the learners' names under each
// half, taps landing on the tapped cell of either half on a tablet and a
// phone, and a tap and an eaten candy replayed on the other half.
#include <algorithm>

#include "BoardSceneTest.h"
#include "board/MultiPlayerMultipleDevicesPlayStrategy.h"
#include "board/MultiPlayerSingleDevicePlayStrategy.h"
#include "board/SplitScreenMultiplayerHelper.h"
#include "characters/events/BaseEventHandler.h"
#include "characters/events/Event.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "platform/engine/Label.h"
#include "platform/engine/Touch.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {
namespace {

using Split = MultiPlayerSingleDevicePlayStrategy;
using Helper = SplitScreenMultiplayerHelper;

// Notes every move event and the character it was for.
class HalfMoveRecorder : public BaseEventHandler {
public:
    // The power is registered under this name at 998 and added to characters by it.
    static constexpr const char* ClassName = "SplitMoveRecorder";
    // This is shared by every instance, so moves recorded on both halves land in one list in the
    // order they happened. Each test that uses it clears it first.
    static inline std::vector<std::pair<const Character*, Point>> moves;
    HalfMoveRecorder() { setApplicableEvents({EventTypeMoveTo}); }
    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>&) override
    {
        // The target is recorded by address. A move without a point is recorded at (-1, -1).
        moves.emplace_back(event->target().get(), event->data().getPoint().value_or(Point{-1, -1}));
    }
};

class SplitScreenTest : public BoardSceneTest {
protected:
    void SetUp() override
    {
        BoardSceneTest::SetUp();
        // This is kept apart from SetUp so the phone fixture can run it after its own device
        // setup.
        prepare();
    }
    void TearDown() override
    {
        // These reset the installed chooser, the helper's shared state and the defaults, so a
        // remembered opponent or a chooser does not carry over to the next test.
        Helper::chooser.reset();
        Helper::resetForTesting();
        UserDefaults::resetStandardForTesting();
        BoardSceneTest::TearDown();
    }

    void prepare()
    {
        UserDefaults::resetStandardForTesting();
        // With the key removed, an opponent is remembered only when a test stores one.
        UserDefaults::standardUserDefaults().removeObjectForKey(Helper::OpponentKey);
        Helper::resetForTesting();
        // The split-screen mode builds a Split strategy from the record it is given.
        PlayStrategyFactory::twoPlayerStrategies.add(
            PlayStrategyFactory::modeKey(GameBoardDetail::ModeSplitScreen),
            [](auto detail) { return std::make_shared<Split>(std::move(detail)); });
        // This opponent's name is typed "Bo"; its login is checked to be "bo" at 953.
        opponent = StudentFacade::getSharedInstance().createParentAndStudentIfRequired("Bo", 1);
        ASSERT_TRUE(opponent);
        // The session starts for the fixture's learner, who becomes the left half's learner unless
        // a record names another.
        Session::getSharedInstance().beginSessionFor(*learner);
    }

    struct Halves {
        std::shared_ptr<SceneNode> engineScene;
        std::shared_ptr<VortleScene> left;
        std::shared_ptr<VortleScene> right;
        // The cast is null if the half's strategy is not a Split.
        std::shared_ptr<Split> leftPlay() const { return std::dynamic_pointer_cast<Split>(left->playStrategy()); }
        std::shared_ptr<Split> rightPlay() const { return std::dynamic_pointer_cast<Split>(right->playStrategy()); }
    };

    // Pushes a split screen over the stage and lets both halves enter.
    Halves pushSplit(std::shared_ptr<GameBoardDetail> record = nullptr)
    {
        // A record made here names no learners, so the opponent has to come from memory or from
        // the chooser.
        if (!record) {
            record = GameBoardDetail::create();
            record->setMode(GameBoardDetail::ModeSplitScreen);
        }
        Halves halves;
        halves.engineScene = VortleScene::scene(VortleScene::ScreenName, record);
        for (const auto& child : halves.engineScene->getChildren()) {
            // The scene holds two boards, and rotation tells them apart: the one with a positive
            // rotation is the left half.
            if (auto layer = std::dynamic_pointer_cast<VortleScene>(child)) {
                (layer->getRotation() > 0.0 ? halves.left : halves.right) = layer;
            }
        }
        // The scene goes on top of the stage, and one frame lets both halves enter.
        director().pushScene(halves.engineScene);
        step(kFrame);
        return halves;
    }

    // Picks the chooser's request up and shows a stand-in screen.
    void installChooser()
    {
        // The chooser records each request and returns an empty scene as the screen to show. A
        // test later pops that screen itself.
        Helper::chooser.install([this](const Helper::ChooserRequest& request) {
            requests.push_back(request);
            return SceneNode::create();
        });
    }

    static bool started(const Halves& halves)
    {
        // Both conditions are needed: the left half has reached the started state, and the right
        // half has received the random data.
        return halves.leftPlay()->getGameState() >= Split::StateBoardStarted && halves.rightPlay()->hasReceivedRandom();
    }

    std::shared_ptr<Student> opponent;
    std::vector<Helper::ChooserRequest> requests;
};

struct OpponentCase {
    const char* name;
    // This is the login stored in defaults before the push, if any.
    std::optional<std::string> storedLogin;
    // When set, the record names both learners before the push.
    bool knownOpponent;
    bool chooser;
    double startSeconds;
};

class SplitScreenOpponentTest : public SplitScreenTest, public testing::WithParamInterface<OpponentCase> {};

TEST_P(SplitScreenOpponentTest, TheOpponentIsChosenKnownOrRememberedBeforeTheMatchStarts)
{
    const OpponentCase& c = GetParam();
    installChooser();
    // The login is stored before the push so the helper can find it when the halves enter.
    if (c.storedLogin) {
        UserDefaults::standardUserDefaults().setString(Helper::OpponentKey, *c.storedLogin);
    }
    auto record = GameBoardDetail::create();
    record->setMode(GameBoardDetail::ModeSplitScreen);
    if (c.knownOpponent) {
        record->setStudentId(studentId());
        record->setOtherStudentId(opponent->entityId());
    }
    const auto halves = pushSplit(record);
    // This shows whether the chooser was shown at all.
    ASSERT_EQ(requests.size(), c.chooser ? 1U : 0U);
    if (c.chooser) {
        const auto& request = requests[0];
        // The chooser leaves out the left half's learner, who cannot be their own opponent.
        EXPECT_EQ(request.exceptStudentId, studentId());
        EXPECT_EQ(request.title, "Choose Opponent");
        EXPECT_FALSE(request.canDeleteStudents);
        step(kFrame);
        // The chooser's screen is now running over the halves.
        EXPECT_NE(director().getRunningScene(), halves.engineScene);
        // The chooser closes itself, then tells whom.
        director().popScene();
        step(kFrame);
        request.onSelected(opponent, false);
    }
    // The start is bracketed by a frame on either side of its delay: not started just before,
    // started just after.
    step(c.startSeconds - kFrame);
    EXPECT_FALSE(started(halves));
    step(kFrame * 2);
    ASSERT_TRUE(started(halves));
    // Choosing or remembering Bo stores "bo". A known opponent leaves a stored login as it was, so
    // the rematch case with "ghost" still reads "ghost".
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(Helper::OpponentKey).value_or(""),
              c.storedLogin && c.knownOpponent ? *c.storedLogin : "bo");
    // The two records mirror each other: each half's learner is the other half's opponent.
    const auto& leftRecord = halves.leftPlay()->gameBoardDetail();
    const auto& rightRecord = halves.rightPlay()->gameBoardDetail();
    EXPECT_EQ(leftRecord->studentId(), studentId());
    EXPECT_EQ(leftRecord->otherStudentId(), opponent->entityId());
    EXPECT_EQ(rightRecord->studentId(), opponent->entityId());
    EXPECT_EQ(rightRecord->otherStudentId(), studentId());
    // The player ids are decimal strings, left learner first.
    EXPECT_EQ(Helper::sharedInstance().getPlayerIds(),
              (std::vector<std::string>{std::to_string(studentId()), std::to_string(*opponent->entityId())}));
}

// Each case's name becomes its test name through the last argument.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitScreenOpponentTest,
    testing::Values(
        OpponentCase{"NothingKnownShowsTheChooser", std::nullopt, false, true, Helper::ChosenOpponentDelay},
        OpponentCase{"ARememberedLoginSkipsIt", "bo", false, false, Helper::ChosenOpponentDelay},
        OpponentCase{"ALoginNoLearnerHasShowsTheChooser", "ghost", false, true, Helper::ChosenOpponentDelay},
        OpponentCase{"ARematchOrRefreshStartsSoonerWithoutIt", "ghost", true, false, Helper::KnownOpponentDelay}),
    [](const testing::TestParamInfo<OpponentCase>& info) { return std::string(info.param.name); });

// The chooser hides the learner of the left half's record: the one playing,
// whoever the session names (a demo or a round handed its learner).
TEST_F(SplitScreenTest, TheChooserHidesTheLeftHalfsLearnerNotTheSessions)
{
    installChooser();
    // The session names the fixture's learner, while the record at 900 names Bo.
    ASSERT_EQ(Session::getSharedInstance().getLoggedInStudentId(), studentId());
    auto record = GameBoardDetail::create();
    record->setMode(GameBoardDetail::ModeSplitScreen);
    record->setStudentId(opponent->entityId());
    const auto halves = pushSplit(record);
    ASSERT_EQ(requests.size(), 1U);
    // The chooser hides Bo, the record's learner, and not the session's learner.
    EXPECT_EQ(requests[0].exceptStudentId, opponent->entityId());
    EXPECT_EQ(halves.leftPlay()->gameBoardDetail()->studentId(), opponent->entityId());
}

class SplitScreenCancelTest : public SplitScreenTest, public testing::WithParamInterface<bool> {};

TEST_P(SplitScreenCancelTest, CancellingTheChooserOrHavingNoneEndsBothHalvesAndGoesHome)
{
    const bool withChooser = GetParam();
    // With no chooser installed there is nothing to ask, and the halves must end the same way a
    // cancel ends them.
    if (withChooser) {
        installChooser();
    }
    const auto halves = pushSplit();
    if (withChooser) {
        ASSERT_EQ(requests.size(), 1U);
        step(kFrame);
        EXPECT_NE(director().getRunningScene(), halves.engineScene);
        // The chooser stays open by itself: the answer is no.
        EXPECT_FALSE(requests[0].onCanceled());
    }
    // Both halves stop taking touches as soon as there is no opponent.
    EXPECT_FALSE(halves.left->isUserInteractionEnabled());
    EXPECT_FALSE(halves.right->isUserInteractionEnabled());
    // Home comes after HomeDelay, bracketed by a frame on either side.
    step(Helper::HomeDelay - kFrame);
    EXPECT_NE(director().getRunningScene(), stage);
    step(kFrame * 2);
    EXPECT_EQ(director().getRunningScene(), stage);
    // The round never left its first state.
    EXPECT_EQ(halves.leftPlay()->getGameState(), Split::StateNew);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitScreenCancelTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             // These give the two test names.
                             return std::string(info.param ? "Cancelled" : "NoChooserInstalled");
                         });

TEST_F(SplitScreenTest, EachHalfShowsItsLearnerUprightAndBothCountersOnlyTheLeftHasSettings)
{
    // A remembered opponent means no chooser, so the match starts after the chosen-opponent delay.
    UserDefaults::standardUserDefaults().setString(Helper::OpponentKey, "bo");
    const auto halves = pushSplit();
    // This waits past the start and the board's build, until both halves have a response.
    step(Helper::ChosenOpponentDelay + BuildSeconds);
    ASSERT_TRUE(halves.left->response());
    ASSERT_TRUE(halves.right->response());
    const Size& win = halves.left->getWinSize();
    std::vector<std::pair<std::string, Point>> labels;
    // Labels are taken from the engine scene's direct children. They must stay unrotated although
    // the halves are turned.
    for (const auto& child : halves.engineScene->getChildren()) {
        if (const auto label = std::dynamic_pointer_cast<Label>(child)) {
            labels.emplace_back(label->getString(), label->getPosition());
            EXPECT_EQ(label->getRotation(), 0.0);
        }
    }
    // Each name as it was typed ("Bo"), not its lower-cased login ("bo").
    ASSERT_EQ(opponent->login(), "bo");
    // The names sit centred over each half, at a quarter and three quarters of the width and at
    // 19/20 of the height; the left half's learner comes first.
    const std::vector<std::pair<std::string, Point>> expected{
        {*learner->firstname(), Point{win.width / 4.0, win.height * 19.0 / 20.0}},
        {"Bo", Point{win.width * 3.0 / 4.0, win.height * 19.0 / 20.0}}};
    ASSERT_EQ(labels.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(labels[i].first, expected[i].first);
        EXPECT_NEAR(labels[i].second.x, expected[i].second.x, 1e-9);
        EXPECT_NEAR(labels[i].second.y, expected[i].second.y, 1e-9);
    }
    // The settings button appears on the left half only.
    EXPECT_TRUE(halves.left->getChildByTag(GameController::SettingsButtonTag));
    EXPECT_FALSE(halves.right->getChildByTag(GameController::SettingsButtonTag));
    // The colours swap between halves: each half's own counter colour is the other half's opponent
    // colour.
    EXPECT_EQ(halves.leftPlay()->getCandyCounterImage(), "counter-candy-blue");
    EXPECT_EQ(halves.leftPlay()->getOpponentCandyCounterImage(), "counter-candy-yellow");
    EXPECT_EQ(halves.rightPlay()->getCandyCounterImage(), "counter-candy-yellow");
    EXPECT_EQ(halves.rightPlay()->getOpponentCandyCounterImage(), "counter-candy-blue");
    EXPECT_TRUE(halves.left->opponentCandiesEatenLabel());
    EXPECT_TRUE(halves.right->opponentCandiesEatenLabel());
    // Of the two halves, only the left one has voice.
    EXPECT_TRUE(halves.leftPlay()->isVoiceEnabled());
    EXPECT_FALSE(halves.rightPlay()->isVoiceEnabled());
    // Each half's picture fills its own half of the screen, unscaled by the board.
    for (const auto& half : {halves.left, halves.right}) {
        const auto& picture = half->getBackground();
        ASSERT_TRUE(picture);
        // The picture hangs from the engine scene and not from the turned board. The bounds are
        // allowed half a point of slack.
        EXPECT_EQ(picture->getParent(), halves.engineScene.get());
        const Rect box = picture->getBoundingBox();
        const double from = half == halves.left ? 0.0 : win.width / 2.0;
        EXPECT_NEAR(box.getMinX(), from, 0.5);
        EXPECT_NEAR(box.getMaxX(), from + win.width / 2.0, 0.5);
        EXPECT_NEAR(box.getMinY(), 0.0, 0.5);
        EXPECT_NEAR(box.getMaxY(), win.height, 0.5);
    }
    EXPECT_TRUE(halves.engineScene->getChildByTag(Split::LeftOverlayTag));
    EXPECT_TRUE(halves.engineScene->getChildByTag(Split::RightOverlayTag));
    // Both halves play the same board, with player 1's clock.
    EXPECT_EQ(halves.right->promptLabel()->getString(), halves.left->promptLabel()->getString());
    // Both halves carry the same count time.
    EXPECT_EQ(halves.right->playStrategy()->gameBoardDetail()->countTime(),
              halves.left->playStrategy()->gameBoardDetail()->countTime());
    EXPECT_TRUE(halves.left->isClockRunning());
    EXPECT_TRUE(halves.right->isClockRunning());
}

TEST_F(SplitScreenTest, ATapAndAnEatenCandyAreReplayedOnTheOtherHalf)
{
    UserDefaults::standardUserDefaults().setString(Helper::OpponentKey, "bo");
    // The power is made available so both characters can record the moves they get.
    PowerFactory::registry.add(HalfMoveRecorder::ClassName, [] { return std::make_shared<HalfMoveRecorder>(); });
    HalfMoveRecorder::moves.clear();
    const auto halves = pushSplit();
    // This also waits out the fade-in, so the copy has reached its final opacity.
    step(Helper::ChosenOpponentDelay + BuildSeconds + Split::FadeInSeconds);
    const auto leftPlayer = halves.leftPlay()->getGoodCharacter();
    // The right half's bad character is its copy of the left player.
    const auto copyOnRight = halves.rightPlay()->getBadCharacter();
    ASSERT_TRUE(leftPlayer && copyOnRight);
    EXPECT_DOUBLE_EQ(copyOnRight->getOpacity(), Split::OtherPlayerOpacity);
    leftPlayer->addPower(HalfMoveRecorder::ClassName);
    copyOnRight->addPower(HalfMoveRecorder::ClassName);
    // The copy also gets the power that eats candies, so the replayed collection can eat on the
    // right board.
    copyOnRight->addPower("CollectCandyEventHandler");

    halves.left->tapCell(2, 1);
    // No frame is stepped, so the move reaches the left player and then its copy on the right
    // within the tap itself, both at cell (2, 1).
    EXPECT_EQ(HalfMoveRecorder::moves,
              (std::vector<std::pair<const Character*, Point>>{{leftPlayer.get(), Point{2, 1}},
                                                               {copyOnRight.get(), Point{2, 1}}}));

    // The left player's move ends on a correct candy: the right half eats it
    // for the other player half a second later, and a pause holds it.
    const auto answers = halves.left->getAnswersPositions();
    ASSERT_FALSE(answers.empty());
    const Point cell = answers.front();
    const auto tileOnRight = halves.right->findTileForLocation(static_cast<int>(cell.x), static_cast<int>(cell.y));
    // The same cell holds a correct candy on the right board, so both halves share one layout.
    ASSERT_TRUE(tileOnRight && GameController::isCorrectTag(tileOnRight->getTag()));
    const auto& rightRecord = halves.rightPlay()->gameBoardDetail();
    halves.leftPlay()->onCollectCandyBy(leftPlayer, cell);
    step(0.3);
    director().pause();
    // Counted time: 0.3 s, then nothing during the paused second, then 0.1 s gives 0.4 s, still
    // short of half a second. A further 0.2 s reaches 0.6 s, and the candy is eaten.
    step(1.0);
    EXPECT_EQ(rightRecord->candiesEatenByOpponent(), 0);
    director().resume();
    step(0.1);
    EXPECT_EQ(rightRecord->candiesEatenByOpponent(), 0);
    step(0.2);
    EXPECT_EQ(rightRecord->candiesEatenByOpponent(), 1);
    // The tile is also marked eaten on the right board.
    EXPECT_EQ(tileOnRight->getTag(), GameController::TileTagEaten);
    // The copy's own arrival is not reported back.
    halves.rightPlay()->onCollectCandyBy(copyOnRight, cell);
    step(1.0);
    // This stays 0 after a full second.
    EXPECT_EQ(halves.leftPlay()->gameBoardDetail()->candiesEatenByOpponent(), 0);
}

TEST_F(SplitScreenTest, TheReceivedBoardsPromptListsEveryAnswerOfItsCorrectCandies)
{
    // Player 1's board, turned into a begin message whose correct candies
    // answer 5 and 3 (the message itself names only one answer).
    const auto first = show(VortleScene::scene(VortleScene::ScreenName, GameBoardDetail::ModePractice));
    ASSERT_TRUE(first && first->response());
    // The message is built from player 1's board, naming 5 as the answer.
    auto message = first->buildBeginMessage("5");
    int correct = 0;
    for (auto& column : message.grid) {
        for (auto& cell : column) {
            // Only correct cells that hold a candy change; they alternate 5, 3, 5, … in grid
            // order.
            if (cell.isCorrect != 0 && cell.candyIndex >= 0) {
                cell.correctAnswer = correct++ % 2 == 0 ? 5 : 3;
            }
        }
    }
    // At least two such cells are needed for both answers to appear.
    ASSERT_GE(correct, 2);
    message.answer = 5;

    // The two-devices mode needs its strategy registered before the board is made.
    PlayStrategyFactory::twoPlayerStrategies.add(
        PlayStrategyFactory::modeKey(GameBoardDetail::ModeTwoDevices),
        [](auto detail) { return std::make_shared<MultiPlayerMultipleDevicesPlayStrategy>(std::move(detail)); });
    auto [engineScene, second] = makeBoard(VortleScene::ScreenName, GameBoardDetail::ModeTwoDevices);
    director().pushScene(engineScene);
    step(kFrame);
    // The board is built from the received message instead of its own.
    second->initializeGameWithData(message);
    const std::string prompt = second->promptLabel()->getString();
    // 3 is listed before 5, although the first correct cell got 5. The size check keeps substr in
    // range.
    EXPECT_TRUE(prompt.size() > 7 && prompt.substr(prompt.size() - 7) == " 3 OR 5") << prompt;
    EXPECT_EQ(second->gameParameters().at(VortleScene::AnswerParameter), "3 OR 5");
}

// Every cell's point of each half, tapped where the half draws it, lands on
// that cell of that half only; and each turned board stays inside its half.
class SplitScreenTouchTest : public SplitScreenTest {
protected:
    void checkEveryCellLandsOnItself()
    {
        UserDefaults::standardUserDefaults().setString(Helper::OpponentKey, "bo");
        const auto halves = pushSplit();
        step(Helper::ChosenOpponentDelay + BuildSeconds);
        const Size& win = halves.left->getWinSize();
        // Each half is checked against the other, so a touch must land on exactly one half.
        for (const auto& [half, other] : {std::pair{halves.left, halves.right}, std::pair{halves.right, halves.left}}) {
            SCOPED_TRACE(half == halves.left ? "left" : "right");
            // The turned board's box must stay inside its half, within half a point.
            const Rect box = half->getBoundingBox();
            const double from = half == halves.left ? 0.0 : win.width / 2.0;
            EXPECT_GE(box.getMinX(), from - 0.5);
            EXPECT_LE(box.getMaxX(), from + win.width / 2.0 + 0.5);
            EXPECT_GE(box.getMinY(), -0.5);
            EXPECT_LE(box.getMaxY(), win.height + 0.5);
            const auto land = half->getLand();
            ASSERT_TRUE(land);
            for (int row = 0; row < land->rows(); ++row) {
                for (int column = 0; column < land->cols(); ++column) {
                    SCOPED_TRACE(testing::Message() << "cell " << column << ", " << row);
                    // This is the cell's point in board coordinates, taken through the half's own
                    // turn to window space.
                    const Point inBoard = land->grid2ContentCoord(static_cast<float>(column), static_cast<float>(row));
                    const Point world = half->convertToWorldSpace(inBoard);
                    // The y is flipped because the window point has its origin at the bottom and
                    // the touch is given from the top. For example, world y 100 in a window 768
                    // high becomes 668.
                    Touch touch(1, Point{world.x, win.height - world.y}, win.height);
                    EXPECT_TRUE(half->isValidTouches(touch));
                    EXPECT_FALSE(other->isValidTouches(touch));
                    // The touch is mapped back through the half's turn before the cell is looked
                    // up.
                    const auto cell = half->cellForPoint(half->translatePointAsNeeded(touch.getLocation()));
                    ASSERT_TRUE(cell);
                    EXPECT_EQ(*cell, (std::pair<int, int>{column, row}));
                }
            }
        }
    }
};

TEST_F(SplitScreenTouchTest, OnTheTablet)
{
    checkEveryCellLandsOnItself();
}

class SplitScreenPhoneTouchTest : public SplitScreenTouchTest {
protected:
    void SetUp() override
    {
        // The fixture is built for the phone profile in place of the base SetUp, then gets the
        // same preparation as the tablet.
        setUpFor(DeviceProfile::phone());
        prepare();
    }
};

TEST_F(SplitScreenPhoneTouchTest, OnThePhone)
{
    // The width check proves the phone layout is really in use before every cell is tested.
    ASSERT_EQ(Director::getSharedInstance().getWinSize().width, 1136.0);
    checkEveryCellLandsOnItself();
}

} // namespace
} // namespace quorvane
