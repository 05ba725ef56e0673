#include "story/tips/TipExecutor.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TipTest.h"
#include "story/tips/BaseTipExecutor.h"
#include "story/tips/TipExecutorRegistry.h"

namespace quorvane {

namespace {
// A tip whose end the test decides; it records what the runner tells it.
class ScriptedTip : public BaseTipExecutor {
public:
    // The base call comes first so the parameters it keeps can be read back later through
    // getParameters.
    void executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                    const Parameters& gameParameters, const TipStudent& student) override
    {
        BaseTipExecutor::executeFor(scene, sceneStrategy, gameParameters, student);
        calls.push_back("run");
    }
    void onTouchEnd() override { calls.push_back("touch end"); }
    void onContinueExecution() override { calls.push_back("continue"); }
    // The runner asks this before it lets a tap move on, so a test ends the tip by setting done.
    bool isTipExecuted() const override { return done; }

    bool done = false;
    std::vector<std::string> calls;
};
} // namespace

class TipExecutorTest : public TipTest {
protected:
    void SetUp() override
    {
        TipTest::SetUp();
        // Registering under "Scripted" lets the JSON type name build this tip; each build makes a
        // fresh instance.
        TipExecutorRegistry::registry.add("Scripted", [] { return std::make_shared<ScriptedTip>(); });
    }

    ScriptedTip& tip(const char* event, std::size_t index)
    {
        // at throws on a missing index, and the reference dynamic_cast throws if the tip is not a
        // ScriptedTip.
        return dynamic_cast<ScriptedTip&>(*board->runner->tipsFor(event).at(index));
    }
};

TEST_F(TipExecutorTest, AttemptsCountTheRoundsPlayedAndOneMoreWithoutInstructions)
{
    students->roundsPlayed = 3;
    students->sceneAttempts = 2;
    // With instructions the attempt equals the rounds played (3); without them it is one more (4).
    // The other figure comes straight from the scene attempts (2).
    startRunner("{}", true);
    EXPECT_EQ(board->runner->getAttempt(), 3);
    EXPECT_EQ(board->runner->getRuveduzAttempts(), 2);
    startRunner("{}", false);
    EXPECT_EQ(board->runner->getAttempt(), 4);
}

TEST_F(TipExecutorTest, TwoBlockingTipsHoldTheMomentUntilEachIsDoneAndTapped)
{
    startRunner(R"({"BeforeStart": [{"type": "Scripted", "isBlocking": true},
                                     {"type": "Scripted", "isBlocking": true}]})");
    // Only the first blocking tip runs; the board is told once that the moment is blocked, and the
    // parameters given here go with the moment.
    board->run("BeforeStart", {{"#answer#", "7"}});
    EXPECT_EQ(board->status->getStatus(), 1);
    EXPECT_TRUE(board->status->isBlocked());
    EXPECT_EQ(board->status->getEvent(), "BeforeStart");
    EXPECT_EQ(board->log, (std::vector<std::string>{"blocking"}));
    EXPECT_TRUE(tip("BeforeStart", 1).calls.empty()) << "the second tip waits";

    board->tap();
    EXPECT_EQ(board->status->getStatus(), 1) << "a tap before the tip is done changes nothing";
    EXPECT_EQ(tip("BeforeStart", 0).calls, (std::vector<std::string>{"run"}));

    // Once the first tip is done, a tap ends it with a touch end and starts the second, which
    // becomes the runner's current tip and keeps the moment blocked.
    tip("BeforeStart", 0).done = true;
    board->tap();
    EXPECT_EQ(tip("BeforeStart", 0).calls, (std::vector<std::string>{"run", "touch end"}));
    EXPECT_EQ(tip("BeforeStart", 1).calls, (std::vector<std::string>{"run"}));
    EXPECT_EQ(tip("BeforeStart", 1).getParameters().at("#answer#"), "7") << "the moment's parameters carry over";
    EXPECT_EQ(board->status->getStatus(), 1);
    EXPECT_EQ(board->runner->tipExecutor(), board->runner->tipsFor("BeforeStart").at(1));

    // The last tap ends the moment; the first tip still has just its two calls, so it was not run
    // again.
    tip("BeforeStart", 1).done = true;
    board->tap();
    EXPECT_EQ(board->status->getStatus(), 0);
    EXPECT_EQ(board->log, (std::vector<std::string>{"blocking", "blocking", "over:BeforeStart"}));
    EXPECT_EQ(tip("BeforeStart", 0).calls.size(), 2u) << "a tip runs once per board";
}

TEST_F(TipExecutorTest, ANonBlockingTipAfterABlockingOneRunsOnlyOnceThatOneIsDone)
{
    // The non-blocking second tip is held back behind the blocking first one.
    startRunner(R"({"EatWrongAnswer": [{"type": "Scripted", "isBlocking": true}, {"type": "Scripted"}]})");
    board->run("EatWrongAnswer");
    EXPECT_TRUE(tip("EatWrongAnswer", 1).calls.empty());
    tip("EatWrongAnswer", 0).done = true;
    board->tap();
    EXPECT_EQ(tip("EatWrongAnswer", 1).calls, (std::vector<std::string>{"run"}));
    EXPECT_EQ(board->log.back(), "over:EatWrongAnswer");
}

TEST_F(TipExecutorTest, AMomentWithNothingDueEndsAtOnce)
{
    struct Case {
        const char* name;
        const char* tips;
    };
    // Each case leaves nothing to run for EatWrongAnswer: no moments, only another moment, an
    // unregistered type, a mode list without the current mode, or an object where a list belongs.
    const Case cases[] = {
        {"an empty file", "{}"},
        {"a missing moment", R"({"AfterStart": [{"type": "Scripted", "isBlocking": true}]})"},
        {"a type nobody made", R"({"EatWrongAnswer": [{"type": "NoSuchTip", "isBlocking": true}]})"},
        {"a tip for another mode", R"({"EatWrongAnswer": [{"type": "Scripted", "isBlocking": true, "mode": [3]}]})"},
        {"a moment that is not a list", R"({"EatWrongAnswer": {"type": "Scripted", "isBlocking": true}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board->log.clear();
        // A new runner is built for each case, so no case sees another's spent tips.
        startRunner(c.tips);
        board->run("EatWrongAnswer");
        EXPECT_EQ(board->status->getStatus(), 0);
        EXPECT_EQ(board->log, (std::vector<std::string>{"over:EatWrongAnswer"}));
    }
}

TEST_F(TipExecutorTest, ASpentMomentEndsAtOnceTheSecondTime)
{
    startRunner(R"({"EatWrongAnswer": [{"type": "Scripted"}]})");
    // The second run finds the tip already spent, so it only reports the moment over.
    board->run("EatWrongAnswer");
    board->run("EatWrongAnswer");
    EXPECT_EQ(tip("EatWrongAnswer", 0).calls, (std::vector<std::string>{"run"}));
    EXPECT_EQ(board->status->getStatus(), 0);
    EXPECT_EQ(board->log, (std::vector<std::string>{"over:EatWrongAnswer", "over:EatWrongAnswer"}));
}

TEST_F(TipExecutorTest, ATimedBlockGoesOnWhenItsTipReportsItselfDone)
{
    // A blocking tip with a delay waits for its own report instead of a tap, which the status
    // shows as 2.
    startRunner(R"({"AfterEnd": [{"type": "Scripted", "isBlocking": true, "inSeconds": 2}]})");
    board->run("AfterEnd");
    EXPECT_EQ(board->status->getStatus(), 2);
    EXPECT_FALSE(board->status->isBlocked()) << "the board does not route taps to a timed block";
    EXPECT_TRUE(board->status->isWaitingForTip());

    tip("AfterEnd", 0).done = true;
    board->onDynamicTipExecuted();
    EXPECT_EQ(board->status->getStatus(), 0);
    EXPECT_EQ(board->log.back(), "over:AfterEnd");

    // With nothing waiting a late report changes nothing.
    board->log.clear();
    board->onDynamicTipExecuted();
    EXPECT_EQ(board->log, (std::vector<std::string>{"tip done"}));
}

TEST_F(TipExecutorTest, ContinuingTellsTheWaitingTipAndGoesOnEvenBeforeItIsDone)
{
    startRunner(R"({"BeforeStart": [{"type": "Scripted", "isBlocking": true, "inSeconds": 1}, {"type": "Scripted"}]})");
    board->run("BeforeStart");
    // The returned status replaces the board's; the waiting tip hears "continue" without being
    // done, the next tip runs, and the moment ends.
    board->status = board->runner->onContinueExecution(*board->status, FakeTipScene::kStudentId);
    EXPECT_EQ(tip("BeforeStart", 0).calls, (std::vector<std::string>{"run", "continue"}));
    EXPECT_EQ(tip("BeforeStart", 1).calls, (std::vector<std::string>{"run"}));
    EXPECT_EQ(board->status->getStatus(), 0);
}

TEST_F(TipExecutorTest, TheBoardRunningTheNextMomentFromTheEndReportSharesTheOneStatus)
{
    startRunner(R"({"BeforeStart": [{"type": "Scripted"}], "AfterStart": [{"type": "Scripted", "isBlocking": true}]})");
    // The end report of BeforeStart starts AfterStart from inside the runner's own handling.
    board->onMomentOver = [this](const std::string& event) {
        if (event == "BeforeStart") {
            board->run("AfterStart");
        }
    };
    board->run("BeforeStart");
    EXPECT_EQ(board->status->getEvent(), "AfterStart");
    EXPECT_EQ(board->status->getStatus(), 1);
    // Both moments run on the same status object the runner hands out.
    EXPECT_EQ(board->status, board->runner->getTipExecutionStatus());
}

TEST_F(TipExecutorTest, LeavingDropsTheSceneAndTellsEveryTip)
{
    startRunner(R"({"BeforeStart": [{"type": "Scripted", "isBlocking": true}]})");
    board->run("BeforeStart");
    // Leaving clears the current tip and each tip's parameters; later runs reach no board and log
    // nothing.
    board->runner->onBeforeExit();
    EXPECT_EQ(board->runner->tipExecutor(), nullptr);
    EXPECT_TRUE(tip("BeforeStart", 0).getParameters().empty());
    board->log.clear();
    board->run("BeforeStart");
    EXPECT_TRUE(board->log.empty()) << "a runner without its board tells nobody";
}

} // namespace quorvane
