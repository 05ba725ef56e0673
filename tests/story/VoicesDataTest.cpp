/*
 * Tests the voice queue as the shared player works through it: null entries are skipped, the
 * target is told exactly once when the chain ends, an empty or muted queue ends at once, missing
 * or broken files count as played, a removed or freed target is never told, and background music
 * is lowered while voices play. Each queue's done callback records the clock time in the fixture's
 * target through a weak pointer.
 */
#include "story/speech/VoicesData.h"

#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "StoryTest.h"
#include "platform/foundation/Clock.h"
#include "shell/media/QuorvaneCocosUtil.h"

namespace quorvane {
namespace {

constexpr double kTimeTolerance = 0.05;
// Frames are 1/30 s apart, so a tween may start up to a frame late.
constexpr double kVolumeTolerance = 0.08;

// Records when it is told that its voices are done.
struct DoneTarget {
    std::vector<double> doneAt;
};

class VoicesDataTest : public StoryTest {
protected:
    std::shared_ptr<VoicesData> queueFor(const std::optional<VoicesData::VoiceList>& voices)
    {
        // The callback holds only a weak pointer, so after the target is reset it does nothing.
        std::weak_ptr<DoneTarget> weak = target;
        return std::make_shared<VoicesData>(voices, target, [weak] {
            if (auto live = weak.lock()) {
                live->doneAt.push_back(Clock::current().now());
            }
        });
    }

    QuorvaneCocosUtil& player() { return QuorvaneCocosUtil::getSharedInstance(); }
    std::size_t playing() const { return AudioEngine::getSharedInstance().playingEffectCount(); }
    double musicVolume() const { return AudioEngine::getSharedInstance().backgroundVolume(); }

    std::shared_ptr<DoneTarget> target = std::make_shared<DoneTarget>();
};

TEST_F(VoicesDataTest, ANullEntryIsSkippedAndTheFileAfterItPlaysThenTheTargetIsToldOnce)
{
    runScene();
    auto queue = queueFor(VoicesData::VoiceList{std::nullopt, "a.aac"});
    player().enqueueVoices(queue);
    step(0.1);
    EXPECT_EQ(playing(), 1u) << "a.aac plays as our a.wav";
    // The queue is already empty while its last file plays, yet the target is told only once that
    // file ends.
    EXPECT_FALSE(queue->hasVoices());
    EXPECT_TRUE(target->doneAt.empty());
    step(1.0);
    ASSERT_EQ(target->doneAt.size(), 1u);
    EXPECT_NEAR(target->doneAt[0], kVoiceSeconds, kTimeTolerance);
    step(2.0);
    EXPECT_EQ(target->doneAt.size(), 1u);
}

TEST_F(VoicesDataTest, NoEntriesOrNoListTellTheTargetAtOnce)
{
    runScene();
    // No list at all and an empty list both end the chain during enqueueVoices.
    for (const auto& voices : {std::optional<VoicesData::VoiceList>{}, std::optional(VoicesData::VoiceList{})}) {
        SCOPED_TRACE(voices ? "an empty list" : "no list");
        target->doneAt.clear();
        auto queue = queueFor(voices);
        EXPECT_FALSE(queue->hasVoices());
        EXPECT_FALSE(queue->popFirstVoice().has_value()) << "popping an empty queue is harmless";
        player().enqueueVoices(queue);
        // Being told at time 0.0 means the target heard during enqueueVoices, before any step.
        EXPECT_EQ(target->doneAt, std::vector<double>{0.0});
        EXPECT_EQ(playing(), 0u);
    }
}

TEST_F(VoicesDataTest, TheMuteSwitchPlaysNothingAndSoundEffectsOffEndAtTheFirstName)
{
    runScene();
    // With the mute switch off the queue is told at once and keeps all of its names.
    player().setSoundSwitchStatus(false);
    auto muted = queueFor(VoicesData::VoiceList{"a.aac", "long.aac"});
    player().enqueueVoices(muted);
    EXPECT_EQ(playing(), 0u);
    EXPECT_EQ(target->doneAt, std::vector<double>{0.0});
    EXPECT_TRUE(muted->hasVoices()) << "nothing was taken";

    player().setSoundSwitchStatus(true);
    // With sound effects turned off, the null entry is skipped, "a.aac" is taken without playing,
    // and the chain stops there.
    player().toggleSoundEnabled();
    target->doneAt.clear();
    auto noEffects = queueFor(VoicesData::VoiceList{std::nullopt, "a.aac", "long.aac"});
    player().enqueueVoices(noEffects);
    step(0.1);
    EXPECT_EQ(playing(), 0u);
    ASSERT_EQ(target->doneAt.size(), 1u);
    EXPECT_EQ(noEffects->popFirstVoice(), "long.aac") << "the chain ended at the first name";
}

TEST_F(VoicesDataTest, MissingOrBrokenFilesCountAsPlayedAndTheChainGoesOn)
{
    runScene();
    // The file is written where a.aac is looked for as a.wav, with content that cannot be decoded.
    const auto broken = bundle / "Assets/audio/sounds/voiceOvers/broken.wav";
    std::ofstream(broken, std::ios::binary) << "RIFF but not a sound";
    auto queue = queueFor(VoicesData::VoiceList{"missing.aac", "broken.aac", "a.aac"});
    player().enqueueVoices(queue);
    step(0.1);
    EXPECT_FALSE(queue->hasVoices());
    EXPECT_EQ(playing(), 1u) << "a.aac plays after the two that could not";
    step(1.0);
    ASSERT_EQ(target->doneAt.size(), 1u);
    // The tolerance is doubled, as the two unplayable files may each take up to a frame.
    EXPECT_NEAR(target->doneAt[0], kVoiceSeconds, 2 * kTimeTolerance);
}

TEST_F(VoicesDataTest, ARemovedOrFreedTargetIsNeverTold)
{
    runScene();
    auto removed = queueFor(VoicesData::VoiceList{"a.aac", "long.aac"});
    player().enqueueVoices(removed);
    step(0.1);
    // The target is removed before the voices stop, so stopping tells no one.
    removed->removeTarget();
    player().stopVoices();
    EXPECT_FALSE(removed->hasVoices());
    step(3.0);
    EXPECT_TRUE(target->doneAt.empty());
    EXPECT_EQ(playing(), 0u);

    // Even a player that keeps going finds nothing to play and tells nobody.
    auto dropped = queueFor(VoicesData::VoiceList{"a.aac"});
    // Here the target is removed before the queue is handed to the player at all.
    dropped->removeTarget();
    player().enqueueVoices(dropped);
    EXPECT_EQ(playing(), 0u);
    EXPECT_TRUE(target->doneAt.empty());

    auto freed = queueFor(VoicesData::VoiceList{"a.aac"});
    player().enqueueVoices(freed);
    // The target is freed while its voice plays; the weak pointer finds nothing when the chain
    // ends.
    target.reset();
    step(1.0);
    EXPECT_EQ(playing(), 0u) << "the voice played out and nothing failed";
}

TEST_F(VoicesDataTest, MusicIsDuckedWhileVoicesPlayAndComesBackAfterwards)
{
    runScene();
    player().playBackgroundMusic("Assets/audio/music/first.wav");
    auto queue = queueFor(VoicesData::VoiceList{"long.aac"});
    player().enqueueVoices(queue);
    const struct {
        double at;
        double volume;
    } expected[] = {{0.25, 0.55}, {0.5, 0.1}, {0.9, 0.1}, {1.25, 0.55}, {1.5, 1.0}, {2.5, 1.0}};
    // now keeps the time stepped so far, so each step moves the clock only up to the next
    // checkpoint.
    double now = 0.0;
    for (const auto& e : expected) {
        SCOPED_TRACE(e.at);
        step(e.at - now);
        now = e.at;
        EXPECT_NEAR(musicVolume(), e.volume, kVolumeTolerance);
    }
    EXPECT_EQ(target->doneAt.size(), 1u);
}

} // namespace
} // namespace quorvane
