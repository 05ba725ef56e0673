/*
 * Tests SpeechBubble: construction, showing a speech with its voices, and when
 * FinishedSpeakingNotification is posted. It also covers how the tap label and hand cue follow the
 * bubble's opacity, picture reuse per direction, the width limit, and cleanup on removal. The
 * fixture runs a scene and records the clock time and thread of each finished-speaking
 * notification. Helpers make a bubble, say a speech beside a fixed speaker node, and switch the
 * setting that skips taps. Time moves only through step, so notification times are compared
 * against kVoiceSeconds and kLongVoiceSeconds within kTimeTolerance.
 */
#include "story/speech/SpeechBubble.h"

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "StoryTest.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/ServerSettingsFactory.h"
#include "data/util/QuorvaneUtil.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextureCache.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "shell/media/FontUtil.h"
#include "story/speech/SpeechDirection.h"

namespace quorvane {
namespace {

// Slack, in seconds, allowed on notification times.
constexpr double kTimeTolerance = 0.05;
// The tag given at construction; the tap label is expected to carry it as well.
constexpr int kTag = 786;

// Settings that report taps as ignored, installed by skipTaps(true).
class SkippedTaps : public ServerSettings {
public:
    bool isTapToContinueToBeIgnored() const override { return true; }
};

class SpeechBubbleTest : public StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        scene = runScene();
        // Each posting is recorded with its time and thread, so tests can check both when and
        // where the end arrived.
        NotificationCenter::defaultCenter().addObserver(SpeechBubble::FinishedSpeakingNotification,
                                                        [this](const Notification&) {
                                                            postedAt.push_back(Clock::current().now());
                                                            postedOn.push_back(std::this_thread::get_id());
                                                        });
    }

    std::shared_ptr<SpeechBubble> makeBubble(int direction = SpeechDirectionNarrate)
    {
        auto bubble = SpeechBubble::create("Dummy Content", FontUtil::HeaderFont, 24, Point{512, 512}, "bubble", kTag,
                                           direction, kViewWidth / 1.5);
        bubble->addToParent(*scene, 999);
        return bubble;
    }

    // A speech of `text` beside a speaker in the lower left, pointing down to it.
    void say(SpeechBubble& bubble, const std::optional<std::string>& text,
             const std::optional<VoicesData::VoiceList>& voices, bool preferVoices = false)
    {
        bubble.updateSpeech(text, SpeechDirectionLeftDown, speaker, "ArchitectsDaughter", 20.0, -1.0, voices,
                            preferVoices);
    }

    // Installs or clears the settings creator, then resets the shared instance so that the next
    // read sees the change.
    static void skipTaps(bool skip)
    {
        ServerSettingsFactory::slot.install(
            skip ? ServerSettingsFactory::Creator([] { return std::make_unique<SkippedTaps>(); }) : nullptr);
        ServerSettings::resetSharedInstanceForTesting();
    }

    // Replaces the %@ placeholder in the bubble path with the image name and loads it through the
    // cache. While the cache holds it, this is the same texture a bubble of that picture uses.
    static std::shared_ptr<Texture2D> bubbleTexture(const char* image)
    {
        std::string path = SpeechBubble::BubbleIconPath;
        path.replace(path.find("%@"), 2, image);
        return TextureCache::getSharedInstance().addImage(path);
    }

    // Counts the effects the audio engine is playing, used to see voices start and stop.
    std::size_t playing() const { return AudioEngine::getSharedInstance().playingEffectCount(); }

    std::shared_ptr<SceneNode> scene;
    // A fixed 120 by 160 speaker node at (180,160), which spoken bubbles point to.
    std::shared_ptr<Node> speaker = [] {
        auto node = Node::create();
        node->setContentSize(Size{120, 160});
        node->setPosition(Point{180, 160});
        return node;
    }();
    std::vector<double> postedAt;
    std::vector<std::thread::id> postedOn;
};

TEST_F(SpeechBubbleTest, ConstructionSizesTheBubbleAndMakesAClearTapLabelBesideIt)
{
    auto bubble = makeBubble(SpeechDirectionRightUp);
    const auto& icon = bubble->getIconSprite();
    EXPECT_EQ(icon->getTexture(), bubbleTexture("speech-bubbles-right-up"));
    // The displayed width equals the width given at construction, the view width divided by 1.5.
    EXPECT_NEAR(icon->getContentSize().width * icon->getScaleX(), kViewWidth / 1.5, 1e-9);
    EXPECT_DOUBLE_EQ(icon->getScaleX(), icon->getScaleY()) << "scaled uniformly";
    EXPECT_EQ(bubble->getLabel()->getString(), "Dummy Content");
    EXPECT_EQ(bubble->getLabel()->getFontSize(), 24.0);
    const Size box = bubble->getSpeechStrategy().computeLabelDimentions(*icon);
    EXPECT_EQ(bubble->getLabel()->getDimensions(), box);
    EXPECT_TRUE(bubble->isVoiceEnabled());

    const auto& tap = bubble->getTapToContinue();
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->getString(), "Tap To Continue");
    EXPECT_EQ(tap->getFontName(), FontUtil::HeaderFont) << "the construction font";
    // The tap label's size is 0.8 of the speech size, which is unitToFontSize(0.25).
    const double speechSize = QuorvaneUtil::getSharedInstance().unitToFontSize(0.25);
    EXPECT_DOUBLE_EQ(tap->getFontSize(), 0.8 * speechSize);
    // It starts clear but visible, so its opacity alone hides it.
    EXPECT_EQ(tap->getOpacity(), 0.0);
    EXPECT_TRUE(tap->isVisible());
    EXPECT_EQ(tap->getColor(), SpeechBubble::TapLabelColor) << "its own ink, not the speech's black";
    EXPECT_EQ(tap->getTag(), kTag);
    EXPECT_EQ(tap->getParent(), scene.get()) << "a sibling of the bubble, not a child";
    EXPECT_EQ(bubble->getParent(), scene.get());

    // fontName reports ArchitectsDaughter even though the bubble was built with the header font.
    EXPECT_EQ(bubble->fontName(), "ArchitectsDaughter");
    EXPECT_DOUBLE_EQ(bubble->fontSize(), speechSize);
    EXPECT_EQ(bubble->getRootNode(), icon);
}

TEST_F(SpeechBubbleTest, ASpeechShowsWholeAtOnceWithItsVoicesAndTapLabelAndEndsItsRevealAfterOneStep)
{
    auto bubble = makeBubble();
    // The text holds non-ASCII letters and a newline, and both are kept as given.
    say(*bubble, "Grüße, friend!\nLet's go.", VoicesData::VoiceList{"a.aac"});
    EXPECT_EQ(bubble->getLabel()->getString(), "Grüße, friend!\nLet's go.");
    EXPECT_EQ(bubble->getText(), "Grüße, friend!\nLet's go.");
    EXPECT_EQ(bubble->getLabel()->getFontName(), "ArchitectsDaughter");
    EXPECT_EQ(bubble->getLabel()->getFontSize(), 20.0);
    EXPECT_TRUE(bubble->hasFinishedSpeaking()) << "the tap label shows as soon as the text does";
    // isStreaming holds until the next step ends the reveal.
    EXPECT_TRUE(bubble->isStreaming());
    EXPECT_EQ(playing(), 1u) << "the voice started with the text";

    step(0.034);
    EXPECT_FALSE(bubble->isStreaming());
    EXPECT_EQ(bubble->getLabel()->getString(), "Grüße, friend!\nLet's go.");

    // The bubble stands where its strategy puts it, its text and tap label inside.
    const auto& strategy = bubble->getSpeechStrategy();
    const auto& icon = bubble->getIconSprite();
    EXPECT_EQ(strategy.getDirection(), SpeechDirectionLeftDown);
    EXPECT_EQ(icon->getPosition(), strategy.computeBubblePosition(*icon, speaker.get()));
    EXPECT_EQ(bubble->getLabel()->getPosition(), strategy.computeLabelPosition(*icon));
    EXPECT_EQ(bubble->getTapToContinue()->getPosition(),
              strategy.computeTapAnywhereToContinuePosition(*icon, *bubble->getTapToContinue()));

    // No text and no voices clear the label to an empty string.
    say(*bubble, std::nullopt, std::nullopt);
    EXPECT_EQ(bubble->getText(), "");
    EXPECT_EQ(bubble->getLabel()->getString(), "");
}

TEST_F(SpeechBubbleTest, TheEndIsPostedAfterTheVoicesAtOnceOrASecondLaterWhenTapsAreSkipped)
{
    const struct {
        const char* what;
        bool skip;
        std::optional<VoicesData::VoiceList> voices;
        double expected;
    } cases[] = {
        {"taps awaited", false, VoicesData::VoiceList{"a.aac"}, kVoiceSeconds},
        {"taps skipped", true, VoicesData::VoiceList{"a.aac"}, kVoiceSeconds + 1.0},
        {"no voices", false, std::nullopt, 0.0},
        {"no voices, taps skipped", true, std::nullopt, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        skipTaps(c.skip);
        postedAt.clear();
        auto bubble = makeBubble();
        const double start = Clock::current().now();
        say(*bubble, "Hi", c.voices);
        // Half a second past the expected time there must be exactly one notification, and two
        // more seconds must add none.
        step(c.expected + 0.5);
        ASSERT_EQ(postedAt.size(), 1u);
        EXPECT_NEAR(postedAt[0] - start, c.expected, kTimeTolerance);
        step(2.0);
        EXPECT_EQ(postedAt.size(), 1u);
        bubble->removeFromParentAndCleanup(true);
    }
}

TEST_F(SpeechBubbleTest, ANewSpeechSilencesTheOldOneAndItsPendingEndNeverArrives)
{
    auto bubble = makeBubble();
    // The first speech queues two voices, and after 0.25 s a second speech replaces it.
    say(*bubble, "First", VoicesData::VoiceList{"a.aac", "long.aac"});
    step(0.25);
    say(*bubble, "Second", VoicesData::VoiceList{"a.aac"});
    EXPECT_EQ(playing(), 1u) << "only the new voice plays";
    step(2.0);
    ASSERT_EQ(postedAt.size(), 1u) << "the first speech never ends on its own";
    // The single end belongs to the second speech: 0.25 s plus one voice length.
    EXPECT_NEAR(postedAt[0], 0.25 + kVoiceSeconds, kTimeTolerance);

    // Taps skipped: the first speech's end is waiting its second when the next comes.
    skipTaps(true);
    postedAt.clear();
    const double start = Clock::current().now();
    say(*bubble, "Third", VoicesData::VoiceList{"a.aac"});
    const auto third = bubble->getVoicesData();
    step(1.0);
    say(*bubble, "Fourth", VoicesData::VoiceList{"a.aac"});
    step(3.0);
    ASSERT_EQ(postedAt.size(), 1u);
    // The fourth speech starts 1.0 s in, its voice lasts kVoiceSeconds, and the skip adds a
    // second: 1.0 + kVoiceSeconds + 1.0.
    EXPECT_NEAR(postedAt[0] - start, 1.0 + kVoiceSeconds + 1.0, kTimeTolerance);

    // A late report from the queue of an earlier speech does not end the current one.
    skipTaps(false);
    postedAt.clear();
    const auto fourth = bubble->getVoicesData();
    const double fifthStart = Clock::current().now();
    say(*bubble, "Fifth", VoicesData::VoiceList{"long.aac"});
    // Both older queues report done after the fifth speech starts. Neither may post, so nothing
    // arrives until the long voice ends.
    third->onDonePlayingVoices();
    fourth->onDonePlayingVoices();
    step(0.5);
    EXPECT_TRUE(postedAt.empty());
    step(1.0);
    ASSERT_EQ(postedAt.size(), 1u);
    EXPECT_NEAR(postedAt[0] - fifthStart, kLongVoiceSeconds, kTimeTolerance);
}

TEST_F(SpeechBubbleTest, TheTapLabelFollowsTheBubblesOpacityUnlessVoicesArePreferredWhileTapsAreSkipped)
{
    enum class Change { Fade, Set };
    const struct {
        const char* what;
        bool preferVoices;
        bool skip;
        Change change;
        double expectedTap;
    } cases[] = {
        {"fade: the bubble's", false, false, Change::Fade, 0.6},
        {"fade, voices preferred, taps awaited", true, false, Change::Fade, 0.6},
        {"fade, taps skipped, voices not preferred", false, true, Change::Fade, 0.6},
        {"fade, voices preferred and taps skipped: clear", true, true, Change::Fade, 0.0},
        {"set: the label's", false, false, Change::Set, 0.5},
        {"set, voices preferred and taps skipped: clear", true, true, Change::Set, 0.0},
        {"set, voices preferred, taps awaited", true, false, Change::Set, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        skipTaps(c.skip);
        auto bubble = makeBubble();
        say(*bubble, "Hi", std::nullopt, c.preferVoices);
        // A fade of the tap label under way before is overtaken.
        bubble->fadeTo(1.0, 10.0);
        step(0.5);
        if (c.change == Change::Fade) {
            bubble->fadeTo(0.6, 1.0);
            step(1.1);
        } else {
            bubble->updateIconOpacity(0.9, 0.5);
            // A set takes effect at once, with the icon and label taking the two values given.
            EXPECT_EQ(bubble->getIconSprite()->getOpacity(), 0.9);
            EXPECT_EQ(bubble->getLabel()->getOpacity(), 0.5);
        }
        EXPECT_NEAR(bubble->getTapToContinue()->getOpacity(), c.expectedTap, 1e-9);
        step(10.0);
        EXPECT_NEAR(bubble->getTapToContinue()->getOpacity(), c.expectedTap, 1e-9) << "and stays so";
        bubble->removeFromParentAndCleanup(true);
    }
}

TEST_F(SpeechBubbleTest, TheHandShowsWhileTheBubbleWaitsForATapAndGoesWhenItIsTappedAway)
{
    using Then = std::function<void(SpeechBubble&)>;
    const Then nothing = [](SpeechBubble&) {};
    const struct {
        const char* what;
        bool preferVoices;
        bool skip;
        Then then;
        bool showing;
    } cases[] = {
        {"a coach tip waits for its tap", false, false, nothing, true},
        {"a story line with taps awaited (sound off)", true, false, nothing, true},
        {"a story line that goes on by itself after its voices", true, true, nothing, false},
        {"tapped away while its voices still play", false, false, [](SpeechBubble& bubble) { bubble.fadeTo(0.0, 0.1); },
         false},
        {"the scene waits with a cue of its own", false, false, [](SpeechBubble& bubble) { bubble.hideTapCue(); },
         false},
        {"set clear", false, false, [](SpeechBubble& bubble) { bubble.updateIconOpacity(0.0, 0.0); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        skipTaps(c.skip);
        auto bubble = makeBubble();
        say(*bubble, "Hi", VoicesData::VoiceList{"a.aac"}, c.preferVoices);
        bubble->fadeTo(1.0, 0.1);
        step(0.2);
        // then acts after the bubble has faded in and before the voices end.
        c.then(*bubble);
        // The voices end: the tap label shows again, the hand only while a tap is awaited.
        step(kVoiceSeconds + 0.5);
        const auto& hand = bubble->getTapCue();
        // isShowing and isVisible must agree with each other.
        EXPECT_EQ(hand->isShowing(), c.showing);
        EXPECT_EQ(hand->isVisible(), c.showing);
        if (c.showing) {
            EXPECT_DOUBLE_EQ(hand->getDisplayedOpacity(), 1.0) << "the hand comes fully with the bubble";
            EXPECT_EQ(hand->getParent(), bubble->getTapToContinue()->getParent()) << "beside the tap label";
            EXPECT_GT(hand->getPosition().x, bubble->getTapToContinue()->getPosition().x);
        }
        // The next speech waits for its own tap.
        say(*bubble, "Again", VoicesData::VoiceList{"a.aac"}, false);
        bubble->fadeTo(1.0, 0.1);
        step(0.2);
        EXPECT_TRUE(bubble->getTapCue()->isShowing());
        bubble->removeFromParentAndCleanup(true);
        EXPECT_EQ(hand->getParent(), nullptr) << "the hand leaves with the bubble";
    }
}

TEST_F(SpeechBubbleTest, OpacitiesAbove1AreFadedToAndShowAsOpaque)
{
    auto bubble = makeBubble();
    bubble->updateIconOpacity(0.0, 0.0);
    say(*bubble, "Hi", std::nullopt);
    // A target of 240 is treated as past opaque, so the short step already reaches 1.
    bubble->fadeTo(240.0, 1.0);
    step(0.034);
    EXPECT_EQ(bubble->getIconSprite()->getOpacity(), 1.0) << "opaque after 1/240 of the fade";
    EXPECT_EQ(bubble->getTapToContinue()->getOpacity(), 1.0) << "120 is opaque as well";
    // Setting opacities above 1 directly also leaves the tap label opaque.
    bubble->updateIconOpacity(80.0, 80.0);
    EXPECT_EQ(bubble->getTapToContinue()->getOpacity(), 1.0);
}

TEST_F(SpeechBubbleTest, OnlyANewDirectionLoadsAnotherPictureAndCodesOutsideTheTableNarrate)
{
    auto bubble = makeBubble(SpeechDirectionLeftDown);
    const auto& icon = bubble->getIconSprite();
    say(*bubble, "Hi", std::nullopt);
    const auto leftDown = icon->getTexture();
    EXPECT_EQ(leftDown, bubbleTexture("speech-bubbles-left-down"));

    // With the cache emptied, a reload would give a new texture object.
    TextureCache::getSharedInstance().removeAllTextures();
    say(*bubble, "Again", std::nullopt);
    EXPECT_EQ(icon->getTexture(), leftDown) << "the same code keeps its picture";

    // Code 7 is outside the direction table and narrates.
    bubble->updateSpeech("Narrated", 7, nullptr, "F", 20.0, std::nullopt);
    EXPECT_EQ(bubble->getSpeechStrategy().getDirection(), SpeechDirectionNarrate);
    const auto narrator = icon->getTexture();
    EXPECT_EQ(narrator, bubbleTexture("speech-without-pointer"));
    TextureCache::getSharedInstance().removeAllTextures();
    // Code 0 gives the same narrator picture, so nothing is reloaded after the cache was emptied.
    bubble->updateSpeech("Narrated again", 0, nullptr, "F", 20.0, std::nullopt);
    EXPECT_EQ(icon->getTexture(), narrator) << "7 and 0 share the narrator's picture";

    bubble->updateSpeech("Up", SpeechDirectionRightUp, speaker, "F", 20.0, std::nullopt);
    EXPECT_EQ(icon->getTexture(), bubbleTexture("speech-bubbles-right-up"));
}

TEST_F(SpeechBubbleTest, MaxWidthIsAPercentOfTheViewInTheFullFormOnly)
{
    measuredSize = Size{1000.0, 100.0};
    auto bubble = makeBubble();
    const auto& icon = bubble->getIconSprite();
    auto shownWidth = [&] { return icon->getContentSize().width * icon->getScaleX(); };
    // The full form, with the trailing false, takes 40 as a percent: 409.6 is 40% of a 1024-wide
    // view. The shorter forms ignore the 40 and stay at 512.
    bubble->updateSpeech("Hi", 1, speaker, "F", 20.0, 40.0, std::nullopt, false);
    EXPECT_NEAR(shownWidth(), 409.6, 1e-9);
    bubble->updateSpeech("Hi", 1, speaker, "F", 20.0, 40.0, std::nullopt);
    EXPECT_NEAR(shownWidth(), 512.0, 1e-9);
    bubble->updateSpeech("Hi", 1, speaker, "F", 20.0, std::nullopt);
    EXPECT_NEAR(shownWidth(), 512.0, 1e-9);
}

TEST_F(SpeechBubbleTest, WithVoicesOffNothingPlaysAndNoEndIsPosted)
{
    auto bubble = makeBubble();
    // With voices disabled, nothing plays, and over 3 s no end is posted.
    bubble->setIsVoiceEnabled(false);
    say(*bubble, "Quiet", VoicesData::VoiceList{"a.aac"});
    EXPECT_EQ(playing(), 0u);
    EXPECT_TRUE(bubble->hasFinishedSpeaking()) << "the tap label still shows";
    step(3.0);
    EXPECT_TRUE(postedAt.empty());
}

TEST_F(SpeechBubbleTest, AnEmptyTextStartsItsVoicesOnce)
{
    auto bubble = makeBubble();
    say(*bubble, "", VoicesData::VoiceList{"a.aac"});
    step(0.1);
    EXPECT_EQ(playing(), 1u);
    EXPECT_TRUE(postedAt.empty()) << "a second start would have ended the emptied queue at once";
    step(1.0);
    ASSERT_EQ(postedAt.size(), 1u);
    // The single end arrives after one voice length.
    EXPECT_NEAR(postedAt[0], kVoiceSeconds, kTimeTolerance);
}

TEST_F(SpeechBubbleTest, TheEndOfTheVoicesReachesTheBubbleOnTheMainThreadOnly)
{
    auto bubble = makeBubble();
    // Voices are off, so the queue's done call comes only from the thread below.
    bubble->setIsVoiceEnabled(false);
    say(*bubble, "Hi", VoicesData::VoiceList{"a.aac"});
    const auto queue = bubble->getVoicesData();
    // Done is reported from another thread; the bubble handles it only on the next main-thread
    // step.
    std::thread audioThread([queue] { queue->onDonePlayingVoices(); });
    audioThread.join();
    EXPECT_EQ(bubble->getActionByTag(SpeechBubble::kFinishedSpeakingActionTag), nullptr)
        << "nothing of the bubble was touched from the other thread";
    EXPECT_TRUE(postedAt.empty());
    step(0.1);
    ASSERT_EQ(postedAt.size(), 1u);
    // The notification is posted on the test's own thread.
    EXPECT_EQ(postedOn[0], std::this_thread::get_id());
}

TEST_F(SpeechBubbleTest, ABubbleLeavingTheSceneSilencesItsVoicesAndPostsNothingMore)
{
    skipTaps(true);
    auto speaking = makeBubble();
    say(*speaking, "Hi", VoicesData::VoiceList{"long.aac"});
    step(0.5);
    // Removing the bubble mid-voice stops playback and empties its voice queue.
    speaking->removeFromParentAndCleanup(true);
    EXPECT_EQ(speaking->getTapToContinue()->getParent(), nullptr) << "the tap label goes with the bubble";
    EXPECT_EQ(playing(), 0u);
    EXPECT_FALSE(speaking->getVoicesData()->hasVoices());

    auto waiting = makeBubble();
    say(*waiting, "Hi", VoicesData::VoiceList{"a.aac"});
    step(0.8);
    // With taps skipped, the end waits as a tagged action for its extra second.
    ASSERT_NE(waiting->getActionByTag(SpeechBubble::kFinishedSpeakingActionTag), nullptr) << "the end is on its way";
    waiting->removeFromParentAndCleanup(true);
    // Removing the bubble cancels that pending action, so nothing is posted.
    step(5.0);
    EXPECT_TRUE(postedAt.empty());
}

} // namespace
} // namespace quorvane
