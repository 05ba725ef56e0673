/*
 * Drives single story frame executors through a StoryScene. Each test plays its frames followed by
 * a long blocking delay so that the scene never ends, and a later Setup of DarkMagician acts as a
 * marker, so wentOn reports whether the frames before it have finished. Time moves only through
 * the fixture's step and advance. skipTaps swaps the server settings so that taps to continue are
 * ignored, and TearDown puts the default settings back for the next test.
 */
#include <gtest/gtest.h>

#include "StoryPlayerTest.h"
#include "characters/land/LandGrid.h"
#include "characters/land/LandRow.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/ServerSettingsFactory.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "story/executors/SceneData.h"
#include "story/speech/SpeechBubble.h"
#include "story/speech/TapCue.h"

namespace quorvane {
namespace {

// The hold that play appends after every test's frames.
constexpr const char* kExecutorsHold = R"({"type": "TimeDelay", "inSeconds": 1000, "isBlocking": true})";
// A cast of Dextra and the bubble; a later Setup of DarkMagician marks that the scene went on.
constexpr const char* kCast = R"({"type": "Setup", "characters": [{"name": "Dextra"}, {"name": "SpeechBubbles"}]})";
constexpr const char* kMarker = R"({"type": "Setup", "characters": [{"name": "DarkMagician"}]})";

// Server settings that report taps to continue as ignored; installed by skipTaps.
class SkippedExecutorTaps : public ServerSettings {
public:
    bool isTapToContinueToBeIgnored() const override { return true; }
};

class StoryExecutorsTest : public StoryPlayerTest {
protected:
    void TearDown() override
    {
        // The factory override is cleared before the cached settings are reset, so the next shared
        // instance is built from the default factory.
        ServerSettingsFactory::slot.install(nullptr);
        ServerSettings::resetSharedInstanceForTesting();
        StoryPlayerTest::TearDown();
    }

    std::shared_ptr<StoryScene> play(const std::vector<std::string>& frames)
    {
        // Frames are joined with commas and the hold is added last, so {A, B} becomes "[A,B,hold]"
        // and an empty list gives "[hold]".
        std::string text = "[";
        for (const auto& frame : frames) {
            text += frame + ",";
        }
        return showStory("ExecutorScene", text + kExecutorsHold + "]");
    }

    bool wentOn(const StoryScene& scene) const
    {
        // True once the marker's Setup has run and DarkMagician is in the scene data.
        return scene.getSceneData() && scene.getSceneData()->getCharacterWithName("DarkMagician");
    }

    // The tap cues shown in the scene: its own and its bubble's.
    static std::vector<std::shared_ptr<TapCue>> tapCuesShowing(const StoryScene& scene)
    {
        std::vector<std::shared_ptr<TapCue>> cues;
        // Only the scene's direct children that are showing tap cues are counted.
        for (const auto& child : scene.getChildren()) {
            auto cue = std::dynamic_pointer_cast<TapCue>(child);
            if (cue && cue->isShowing()) {
                cues.push_back(cue);
            }
        }
        return cues;
    }

    static void skipTaps()
    {
        // The factory is installed before the reset so that the next shared instance is a
        // SkippedExecutorTaps.
        ServerSettingsFactory::slot.install([] { return std::make_unique<SkippedExecutorTaps>(); });
        ServerSettings::resetSharedInstanceForTesting();
    }
};

TEST_F(StoryExecutorsTest, ATimeDelayHoldsForRunningDirectorTime)
{
    // The delay is 2.5 seconds. After 2.4 seconds the marker has not run, the paused second does
    // not count, and 0.2 seconds after resuming the running time reaches 2.6, past the delay.
    auto scene = play({R"({"type": "TimeDelay", "inSeconds": 2.5, "isBlocking": true})", kMarker});
    step(2.4);
    EXPECT_FALSE(wentOn(*scene));
    director().pause();
    step(1.0);
    EXPECT_FALSE(wentOn(*scene)) << "a pause holds the delay";
    director().resume();
    step(0.2);
    EXPECT_TRUE(wentOn(*scene));

    // Without isBlocking the delay holds nothing: the marker runs before any step.
    auto unblocked = play({R"({"type": "TimeDelay", "inSeconds": 2.5})", kMarker});
    EXPECT_TRUE(wentOn(*unblocked));
}

TEST_F(StoryExecutorsTest, AWaitForTouchEndsOnTheForwardedTap)
{
    auto scene = play({R"({"type": "WaitForTouch", "isBlocking": true})", kMarker});
    step(5.0);
    EXPECT_FALSE(wentOn(*scene));
    const auto waiting = tapCuesShowing(*scene);
    ASSERT_EQ(waiting.size(), 1u) << "the wait shows its cue";
    EXPECT_EQ(waiting[0]->getLabel()->getString(), "Tap To Continue");
    EXPECT_LT(waiting[0]->getPosition().y, kViewHeight / 4.0) << "low on the screen";
    // A tap is forwarded after TapForwardSeconds, so the clock is advanced just past that before
    // checking.
    scene->onTap();
    advance(StoryScene::TapForwardSeconds + 0.01);
    EXPECT_TRUE(wentOn(*scene));
    EXPECT_TRUE(tapCuesShowing(*scene).empty()) << "the tap takes the cue away";

    // A wait that does not block neither holds the scene nor shows a cue.
    auto unblocked = play({R"({"type": "WaitForTouch"})", kMarker});
    EXPECT_TRUE(wentOn(*unblocked));
    EXPECT_TRUE(tapCuesShowing(*unblocked).empty());

    // After a line that waited for its tap, only the scene's cue shows.
    auto afterLine = play({kCast, R"({"type": "Conversation", "text": "Hi", "isBlocking": true})",
                           R"({"type": "WaitForTouch", "isBlocking": true})", kMarker});
    step(1.0);
    // Exactly one cue, the line's, shows while the line waits; after the tap the line's cue is
    // gone and only the wait's cue remains.
    ASSERT_EQ(tapCuesShowing(*afterLine).size(), 1u) << "the line's own cue";
    afterLine->onTap();
    advance(StoryScene::TapForwardSeconds + 0.01);
    const auto cues = tapCuesShowing(*afterLine);
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_TRUE(cues[0]->getLabel()) << "the scene's cue, with its words";
}

TEST_F(StoryExecutorsTest, ChangingACharacterPutsANewOneInItsPlace)
{
    struct Case {
        const char* name;
        const char* state;
        int code;
        bool stopped;
        float column;
    };
    // Each case gives the state name, the state code the replacement must carry, whether the scene
    // data marks the character's animation to be stopped, and the land column, on row 3, where the
    // replacement must stand.
    for (const Case& entry : {Case{"Dextra", "TiedUp", 1, false, 5}, Case{"DarkFly", "Happy", 0, true, 4}}) {
        SCOPED_TRACE(entry.name);
        made.clear();
        auto scene = play({std::string(R"({"type": "Setup", "characters": [{"name": ")") + entry.name + R"("}]})",
                           std::string(R"({"type": "ChangeCharacter", "character": ")") + entry.name
                               + R"(", "state": ")" + entry.state + R"("})"});
        // The fixture records each character made, so two entries are the one from Setup and its
        // replacement.
        ASSERT_EQ(made.size(), 2u);
        const auto old = made[0].second;
        const auto replacement = made[1].second;
        EXPECT_EQ(scene->getSceneData()->getCharacterWithName(entry.name), replacement);
        EXPECT_EQ(replacement->state, entry.code);
        EXPECT_EQ(replacement->node->getParent(), scene.get());
        const Point cell = scene->getLand()->grid2ContentCoord(entry.column, 3);
        EXPECT_DOUBLE_EQ(replacement->getPosition().x, cell.x);
        EXPECT_DOUBLE_EQ(replacement->getPosition().y, cell.y);
        EXPECT_FALSE(old->getRootNode()) << "the old node is gone";
        EXPECT_EQ(scene->getSceneData()->isAnimationToBeStoppedFor(entry.name), entry.stopped);
    }
}

TEST_F(StoryExecutorsTest, AddLandCutsTheRowToAWholeNumber)
{
    // The row of 2.9 is expected to be cut to 2, not rounded to 3.
    auto scene = play({R"({"type": "AddLand", "positionY": 2.9, "isInverted": true})"});
    // The added strip is the only inverted one.
    std::shared_ptr<LandRow> added;
    // The added strip is found as a created, inverted strip; if there were several, the last would
    // be kept.
    for (const auto& strip : scene->getLand()->landRows()) {
        if (strip->isCreated() && strip->isInverted()) {
            added = strip;
        }
    }
    ASSERT_TRUE(added);

    // The same strip drawn for row 2, and for row 3, on a grid of its own.
    auto parent = Node::create();
    for (int row : {2, 3}) {
        SCOPED_TRACE(row);
        // Each row gets a fresh grid built with the scene's own land measures and world, so the
        // only difference from the scene's strip is the row it is added at.
        LandGrid reference(StoryScene::LandRows, StoryScene::LandCols, scene->topOverhead(), scene->bottomOverhead(),
                           true, scene->getLand()->world(), StoryScene::LandMaxRows);
        reference.addLandAt(row, true, *parent);
        const bool same = reference.landRows()[0]->getSprite()->getPosition() == added->getSprite()->getPosition();
        // The sprite positions must match for row 2 and differ for row 3.
        EXPECT_EQ(same, row == 2);
    }
}

TEST_F(StoryExecutorsTest, ConsumeCandiesEmptiesTheLearnersJar)
{
    // The learner starts with 40 candies, and the frame must leave none.
    addLearner({{kCapture, RecordStatus::IN_PROGRESS}}, 40);
    play({R"({"type": "ConsumeCandies"})"});
    advance(0.0);
    const auto student = Student::findByEntityId(kStudentId, context);
    ASSERT_TRUE(student);
    EXPECT_EQ(student->totalCandies(), 0);
}

TEST_F(StoryExecutorsTest, AConversationEndsOnTheFirstTapAfterTheBubbleHasSpoken)
{
    auto scene = play({kCast, R"({"type": "Conversation", "character": "Dextra", "direction": "Left-Down",
                                  "text": "Dovu! Help!", "voices": ["a"], "isBlocking": true})",
                       kMarker});
    const auto bubble = scene->getSceneData()->speechBubble();
    EXPECT_EQ(bubble->getText(), "Dovu! Help!");
    ASSERT_FALSE(measured.empty());
    // The bubble measured its text in the speaker's font, which is the last measurement the
    // fixture recorded.
    EXPECT_EQ(measured.back().fontName, scene->getSceneData()->getCharacterWithName("Dextra")->fontName())
        << "the speaker's font";

    // While the bubble has not finished speaking (no tap prompt), taps do nothing.
    bubble->getTapToContinue()->setVisible(false);
    scene->onTap();
    step(0.2);
    EXPECT_FALSE(wentOn(*scene));
    bubble->getTapToContinue()->setVisible(true);
    step(3.0);
    EXPECT_FALSE(wentOn(*scene)) << "a shown line waits for a tap";
    scene->onTap();
    advance(StoryScene::TapForwardSeconds + 0.01);
    EXPECT_TRUE(wentOn(*scene));
}

TEST_F(StoryExecutorsTest, AConversationEndsBySelfASecondAfterItsVoicesWhenTapsAreSkipped)
{
    skipTaps();
    // The notification observer records the clock when the bubble finishes speaking, so the end of
    // the line can be compared against it.
    double spokeAt = -1.0;
    NotificationCenter::defaultCenter().addObserver(SpeechBubble::FinishedSpeakingNotification,
                                                    [&](const Notification&) { spokeAt = Clock::current().now(); });
    const double start = Clock::current().now();
    auto scene = play({kCast, R"({"type": "Conversation", "text": "Once upon a time", "voices": ["long"],
                                  "isBlocking": true})",
                       kMarker});
    double wentOnAt = -1.0;
    // At most 100 steps of 0.05 seconds, five seconds in all, are taken, stopping at the first
    // step where the marker has run.
    for (int i = 0; i < 100 && wentOnAt < 0.0; ++i) {
        step(0.05);
        if (wentOn(*scene)) {
            wentOnAt = Clock::current().now();
        }
    }
    ASSERT_GE(wentOnAt, 0.0);
    // Frames are stepped, so times are known to a frame.
    EXPECT_NEAR(wentOnAt, spokeAt, 0.06);
    // The line ends by itself SkipTapDelaySeconds after the long voice; a frame of 0.05 seconds
    // plus a little margin is allowed.
    EXPECT_NEAR(wentOnAt - start, kLongVoiceSeconds + SpeechBubble::SkipTapDelaySeconds, 0.06);
}

TEST_F(StoryExecutorsTest, HidingFadesTheBubbleOutWithoutEndingTheFrame)
{
    // The first line does not block, so the blocking Hide command runs right after it.
    auto scene = play({kCast, R"({"type": "Conversation", "text": "Hello"})",
                       R"({"type": "Conversation", "command": "Hide", "isBlocking": true})", kMarker});
    const auto bubble = scene->getSceneData()->speechBubble();
    step(1.1);
    // After 1.1 seconds the bubble's icon is fully faded out, yet the marker has not run, so the
    // blocking Hide frame is still going.
    EXPECT_DOUBLE_EQ(bubble->getIconSprite()->getOpacity(), 0.0);
    EXPECT_FALSE(wentOn(*scene));
}

} // namespace
} // namespace quorvane
