// The tips at work on a stand-in board, driven by the runner as the board
// drives it, on the manual clock.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TipTest.h"
#include "characters/GameController.h"
#include "platform/audio/AudioEngine.h"
#include "platform/foundation/Clock.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "story/tips/executors/EquationResultAnimateExecutor.h"

namespace quorvane {

class TipExecutorsTest : public TipTest {
protected:
    void SetUp() override
    {
        TipTest::SetUp();
        addBubble();
        start = Clock::current().now();
    }

    double elapsed() const { return Clock::current().now() - start; }
    // Counts the sound effects playing now, which is how voices are seen to play.
    std::size_t playing() const { return AudioEngine::getSharedInstance().playingEffectCount(); }

    double start = 0.0;
};

TEST_F(TipExecutorsTest, TheCountdownRunsOverThePromptOnTheOverlayAndReportsItselfDoneAtTheLastPhase)
{
    const char* tips =
        R"({"BeforeStart": [{"type": "EquationResultAnimate", "isBlocking": true, "voices": ["one.aac"]}]})";
    startRunner(tips);
    // The countdown blocks the moment, and "#answer#" goes along as a moment parameter.
    board->run("BeforeStart", {{"#answer#", "7"}});
    EXPECT_EQ(board->status->getStatus(), 1);
    step(kFrame);
    // One frame in, the prompt has moved onto the overlay at z order 51.
    EXPECT_EQ(board->prompt->getParent(), board->overlay.get());
    EXPECT_EQ(board->prompt->getZOrder(), 51);
    EXPECT_EQ(playing(), 1u) << "the voices play with the voice switch on";

    // After 4.7 s the tip has not reported; by 4.9 s it has, at about 4.8 s.
    step(4.7);
    EXPECT_TRUE(board->tipDoneAt.empty());
    step(0.2);
    ASSERT_EQ(board->tipDoneAt.size(), 1u);
    EXPECT_NEAR(board->tipDoneAt[0] - start, 4.8, 2 * kFrame);
    EXPECT_EQ(board->hud, (std::vector<std::string>{"Wait..", "Ready..", "Set..", "Go!", "(hidden)"}));
    ASSERT_EQ(board->hudAt.size(), 4u);
    // "Wait.." shows at once, then each later text follows 0.4 s after the one before (3.75, 4.15,
    // 4.55); hudAt holds times for these four.
    const double expectedAt[] = {0.0, 3.75, 4.15, 4.55};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(board->hud[i]);
        EXPECT_NEAR(board->hudAt[i] - start, expectedAt[i], 2 * kFrame);
    }
    EXPECT_EQ(board->status->getStatus(), 0) << "the moment went on at the tip's own report";
    EXPECT_EQ(board->log.back(), "over:BeforeStart");
    // The moment is over, but the prompt is still on the overlay until its settling finishes.
    EXPECT_EQ(board->prompt->getParent(), board->overlay.get()) << "still settling";

    // A second later the prompt is back on the board under its tag, at its own z order, full scale
    // and settled opacity, with the overlay faded out.
    step(1.0);
    EXPECT_EQ(board->prompt->getParent(), board->board.get());
    EXPECT_EQ(board->prompt->getZOrder(), FakeTipScene::kPromptZ);
    EXPECT_EQ(board->board->getChildByTag(GameController::PromptLabelTag), board->prompt);
    EXPECT_NEAR(board->prompt->getScale(), 1.0, 1e-9);
    EXPECT_NEAR(board->prompt->getOpacity(), EquationResultAnimateExecutor::SettledPromptOpacity, 1e-9);
    EXPECT_NEAR(board->overlay->getOpacity(), 0.0, 1e-9);
}

TEST_F(TipExecutorsTest, WithoutSoundTheCountdownWaitsTheStrategysDelayAndAVoiceOffStrategyHearsNoCountdownVoices)
{
    // With sound off no voice plays, and the countdown's first wait is the strategy's default
    // delay of 1.5 s instead.
    QuorvaneCocosUtil::getSharedInstance().setSoundSwitchStatus(false);
    board->defaultDelay = 1.5;
    board->voiceEnabled = false;
    startRunner(R"({"BeforeStart": [{"type": "EquationResultAnimate", "isBlocking": true, "voices": ["one.aac"]}]})");
    board->run("BeforeStart");
    step(kFrame);
    EXPECT_EQ(playing(), 0u);
    step(4.0);
    ASSERT_EQ(board->tipDoneAt.size(), 1u);
    // The report is expected at 1.5 + 1.8 = 3.3 s after start.
    EXPECT_NEAR(board->tipDoneAt[0] - start, 1.5 + 1.8, 2 * kFrame);
}

TEST_F(TipExecutorsTest, AfterABubbleTookTheOverlayTheCountdownStillRunsOnThePromptWhereItStands)
{
    startRunner(R"({"BeforeStart": [{"type": "GameConversation", "isBlocking": true, "text": "Hello"},
                                    {"type": "EquationResultAnimate", "isBlocking": true}]})");
    board->run("BeforeStart");
    step(kFrame);
    // The tap ends the conversation; start is taken again so the countdown's times count from
    // here.
    board->tap();
    start = Clock::current().now();
    step(kFrame);
    // With the overlay gone to the bubble, the prompt stays on the board for the whole countdown.
    EXPECT_EQ(board->prompt->getParent(), board->board.get());
    step(4.9);
    EXPECT_EQ(board->hud, (std::vector<std::string>{"Wait..", "Ready..", "Set..", "Go!", "(hidden)"}));
    EXPECT_EQ(board->log.back(), "over:BeforeStart");
    step(1.0);
    EXPECT_EQ(board->prompt->getParent(), board->board.get());
    EXPECT_EQ(board->prompt->getZOrder(), FakeTipScene::kPromptZ);
    EXPECT_NEAR(board->prompt->getOpacity(), EquationResultAnimateExecutor::SettledPromptOpacity, 1e-9);
}

TEST_F(TipExecutorsTest, PlayVoicePlaysWhateverTheVoiceSwitchSaysAndEndsItsTimedBlockWhenPlayed)
{
    // The board's voice setting is off, yet PlayVoice is still expected to play.
    board->voiceEnabled = false;
    startRunner(R"({"AfterEnd": [{"type": "PlayVoice", "isBlocking": true, "inSeconds": 1,
                                  "voices": ["one.aac", "two.aac"]},
                                 {"type": "PlayVoice", "voices": ["three.aac"]}]})");
    board->run("AfterEnd");
    // The delay makes this a timed block, so it waits for the tip's report.
    EXPECT_EQ(board->status->getStatus(), 2);
    step(0.9);
    EXPECT_EQ(playing(), 0u) << "it waits its second";
    // Nothing plays in the first second; just after it one voice is playing.
    step(0.2);
    EXPECT_EQ(playing(), 1u);
    step(1.0);
    // The timed tip reports once both of its voices have played, about 2 s after start.
    ASSERT_EQ(board->tipDoneAt.size(), 1u) << "both voices played";
    EXPECT_NEAR(board->tipDoneAt[0] - start, 2.0, 3 * kFrame);
    EXPECT_EQ(board->status->getStatus(), 0);
    EXPECT_EQ(board->log.back(), "over:AfterEnd");
}

TEST_F(TipExecutorsTest, TheHighlightFiresOnceWhenTheRoundsCandiesReachTheTargetExactly)
{
    // With 7 candies already, the level's 10 is reached on the third candy of the round.
    students->totalCandies = 7;
    // A blocking tip first makes the moment run twice for the same candy.
    startRunner(R"({"EatCorrectAnswer": [{"type": "PlayVoice", "isBlocking": true, "voices": ["one.aac"]},
                                         {"type": "HighlightCandiesIfRequired"}]})");
    for (int eaten = 1; eaten <= 4; ++eaten) {
        SCOPED_TRACE(eaten);
        board->candiesEaten = eaten;
        board->run("EatCorrectAnswer");
        step(1.0);
        board->run("EatCorrectAnswer");
        // highlights is never cleared, so a single entry at eaten 4 shows the highlight did not
        // fire again.
        EXPECT_EQ(board->counter->highlights, eaten >= 3 ? std::vector<double>{4.0} : std::vector<double>{});
    }
}

TEST_F(TipExecutorsTest, AConversationSaysItsFilledInTextAndEndsOnATapOnceItShows)
{
    startRunner(R"({"EatWrongAnswer": [{"type": "GameConversation", "isBlocking": true,
                     "text": "Remember: #resultType# #answer#.", "voices": ["long.aac"]}]})");
    // Each marker in the text is replaced by the moment parameter of the same name.
    board->run("EatWrongAnswer", {{"#answer#", "12"}, {"#resultType#", "Less Than"}});
    EXPECT_EQ(board->status->getStatus(), 1);
    step(kFrame);
    EXPECT_EQ(board->bubble->getText(), "Remember: Less Than 12.");
    // The bubble takes the overlay's place, and the coach's voice is playing.
    EXPECT_EQ(board->overlay->getParent(), nullptr) << "the overlay makes way for the bubble";
    EXPECT_EQ(playing(), 1u);
    // The tap ends the blocking conversation and stops its voice; within 0.2 s the bubble's icon
    // has faded out.
    board->tap();
    EXPECT_EQ(board->status->getStatus(), 0);
    EXPECT_EQ(playing(), 0u) << "the tap silences the coach";
    step(0.2);
    EXPECT_NEAR(board->bubble->getIconSprite()->getOpacity(), 0.0, 1e-9);
}

TEST_F(TipExecutorsTest, TheCounterTipLightsTheCounterAndDimsItAfterTheTap)
{
    startRunner(R"({"BeforeStart": [{"type": "WhereToSeeCandyCount", "isBlocking": true, "text": "Counted here"}]})");
    board->run("BeforeStart");
    step(kFrame);
    EXPECT_EQ(board->bubble->getText(), "Counted here");
    board->tap();
    // The counter records two fades, the second one coming with the tap.
    EXPECT_EQ(board->counter->fades, (std::vector<std::pair<double, double>>{{240.0, 0.5}, {80.0, 1.0}}));
    EXPECT_EQ(board->log.back(), "over:BeforeStart");
}

TEST_F(TipExecutorsTest, TheSettingsTipOpensTheSkillFilterAfterTheTap)
{
    startRunner(R"({"BeforeStart": [{"type": "WhereToSeeSetting", "isBlocking": true, "text": "Tap here"}]})");
    board->run("BeforeStart");
    step(kFrame);
    board->tap();
    // The tap ends the tip, and the board logs that the skill filter was opened.
    EXPECT_NE(std::find(board->log.begin(), board->log.end(), "skill filter"), board->log.end());
}

// The tips share one bubble: the slow fade-out of a pointing tip must not
// hide the words of the conversation that follows it at once.
TEST_F(TipExecutorsTest, ABubbleFadingOutForOneTipStaysShownForTheNextConversation)
{
    // Each pointing tip is tried in turn; onBeforeExit at the end of a round clears the runner
    // before the next round builds a new one.
    for (const char* first : {"WhereToSeeSetting", "WhereToSeeResult"}) {
        SCOPED_TRACE(first);
        startRunner(std::string(R"({"BeforeStart": [{"type": ")") + first
                    + R"(", "isBlocking": true, "text": "Look here"},
                      {"type": "GameConversation", "isBlocking": true, "text": "Next words"}]})");
        board->run("BeforeStart");
        step(1.0);
        ASSERT_EQ(board->bubble->getText(), "Look here");
        board->tap();
        step(1.0);
        EXPECT_EQ(board->bubble->getText(), "Next words");
        // Both the icon and the label must still be mostly shown, not carried off by the first
        // tip's fade.
        EXPECT_GT(board->bubble->getIconSprite()->getOpacity(), 0.5);
        EXPECT_GT(board->bubble->getLabel()->getOpacity(), 0.5);
        board->tap();
        board->runner->onBeforeExit();
    }
}

TEST_F(TipExecutorsTest, ThePromptTipHidesAndShowsThePrompt)
{
    // Two non-blocking tips, one per moment, whose command sets whether the prompt is shown.
    startRunner(R"({"BeforeStart": [{"type": "EquationResult", "command": "Hide"}],
                    "AfterStart": [{"type": "EquationResult", "command": "Show"}]})");
    board->run("BeforeStart");
    EXPECT_FALSE(board->prompt->isVisible());
    board->run("AfterStart");
    EXPECT_TRUE(board->prompt->isVisible());
}

} // namespace quorvane
