// Which of the shipped coach tips a learner meets, by how many boards they
// have played: the tutorial on the very first board (story or practice),
// never again once a round is behind them.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TipTest.h"
#include "board/GameBoardDetail.h"
#include "story/tips/BaseTipExecutor.h"

namespace quorvane {

namespace {
const std::filesystem::path kTipsFile = std::filesystem::path(QUORVANE_TEST_FIXTURES).parent_path().parent_path()
    / "bundle/Assets/json/gameSceneTips/VortleScene.json";

// Long enough for any shipped tip to show, speak and be ready for the tap.
constexpr double kTipSeconds = 6.0;
// More taps than the longest moment has blocking tips.
constexpr int kMaxTaps = 20;

std::string shippedTips()
{
    std::ifstream file(kTipsFile);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

using Types = std::vector<std::string>;

// The tutorial's opening, in the order the coach gives it.
const Types kTutorial = {"CandyEquations", "GameConversation", "WhereToSeeResult",
                         "CandyEquations", "GameConversation", "WhereToSeeCandyCount"};

Types then(Types first, const Types& rest)
{
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}
} // namespace

class CoachTutorialTest : public TipTest {
protected:
    void SetUp() override
    {
        TipTest::SetUp();
        addBubble();
    }

    // Runs the moment as a child would meet it, tapping through every tip
    // that waits, and answers the types of the tips that ran, in file order.
    Types runThrough(const std::string& moment)
    {
        const TipExecutionStatus::Parameters parameters = {{"#answer#", "7"}, {"#resultType#", "Equal To"}};
        board->run(moment, parameters);
        for (int tap = 0; tap < kMaxTaps && board->status->isBlocked(); ++tap) {
            step(kTipSeconds);
            board->tap();
        }
        EXPECT_FALSE(board->status->isBlocked()) << moment << " still waits";
        Types ran;
        for (const auto& tip : board->runner->tipsFor(moment)) {
            const auto& base = dynamic_cast<const BaseTipExecutor&>(*tip);
            if (base.getExecutionCount() > 0) {
                ran.push_back(tip->tipData().frameData().getType());
            }
        }
        return ran;
    }
};

TEST_F(CoachTutorialTest, TheCoachTeachesOnTheFirstBoardOnlyWhicheverWayTheLearnerComesToIt)
{
    struct Case {
        const char* learner;
        int mode;
        int boardRoundsPlayed;
        bool instructions;
        Types beforeStart;
        Types afterStart;
        Types eatWrongAnswer;
    };
    const Types countdown = {"EquationResultAnimate"};
    const Types targetThenCountdown = {"GameConversation", "EquationResultAnimate"};
    const Case cases[] = {
        {"new learner, first story board",
         GameBoardDetail::ModeStory,
         0,
         true,
         then(kTutorial, countdown),
         {"PlayVoice"},
         {"GameConversation"}},
        {"new learner, first practice board",
         GameBoardDetail::ModePractice,
         0,
         true,
         then(kTutorial, countdown),
         {"PlayVoice"},
         {"GameConversation"}},
        {"new learner, first story board started again from the skill filter",
         GameBoardDetail::ModeStory,
         0,
         false,
         then({"WhereToSeeSetting"}, targetThenCountdown),
         {},
         {"PlayVoice"}},
        {"learner who played one round, story board",
         GameBoardDetail::ModeStory,
         1,
         true,
         then({"WhereToSeeSetting"}, targetThenCountdown),
         {},
         {"PlayVoice"}},
        {"learner who played one round, practice board",
         GameBoardDetail::ModePractice,
         1,
         true,
         then({"WhereToSeeSetting"}, countdown),
         {},
         {"PlayVoice"}},
        {"learner who played two rounds, story board",
         GameBoardDetail::ModeStory,
         2,
         true,
         targetThenCountdown,
         {},
         {"PlayVoice"}},
    };
    const std::string tips = shippedTips();
    ASSERT_FALSE(tips.empty()) << kTipsFile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.learner);
        students->roundsPlayed = c.boardRoundsPlayed;
        board->mode = c.mode;
        startRunner(tips, c.instructions);
        EXPECT_EQ(runThrough("BeforeStart"), c.beforeStart);
        EXPECT_EQ(runThrough("AfterStart"), c.afterStart);
        EXPECT_EQ(runThrough("EatWrongAnswer"), c.eatWrongAnswer);
        board->runner->onBeforeExit();
    }
}

} // namespace quorvane
