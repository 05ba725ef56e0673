/*
 * Tests the shared media and scene helper reached through util(). The areas covered are: voice
 * chains taken one entry at a time from a VoiceQueue while the music is ducked; how stopping,
 * silence and muted effects end a chain; background music keeping or fading its track; the stored
 * music and sound switches; the tap-to-continue rule from server settings; timed scale animations;
 * moving a tagged child; frosted backdrops cut from a screen snapshot; and path and coordinate
 * helpers. Scene stepping, the silent audio backend, the bundle path and the voice length come
 * from ShellTest.
 */
#include "shell/media/QuorvaneCocosUtil.h"

#include <cmath>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellTest.h"
#include "data/settings/ServerSettingsFactory.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextureCache.h"
#include "platform/engine/actions/FiniteTimeAction.h"
#include "platform/engine/actions/RepeatForever.h"
#include "platform/engine/actions/RotateBy.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "shell/media/VoiceQueue.h"

namespace quorvane {
namespace {

constexpr const char* kFirstTrack = "Assets/audio/music/first.wav";
constexpr const char* kSecondTrack = "Assets/audio/music/second.wav";
// Slack for volumes read partway through a fade, since steps need not land on the fade's exact
// frames.
constexpr double kVolumeTolerance = 0.04;

// A voice queue that records what the player takes from it and when.
class RecordingVoiceQueue : public VoiceQueue {
public:
    // Empty entries stand for voices the player is to skip.
    explicit RecordingVoiceQueue(std::deque<std::optional<std::string>> voices) : entries(std::move(voices)) {}

    bool hasVoices() const override { return !entries.empty(); }
    // Logs every entry taken, with the clock time it was taken at, so the tests can check both
    // order and timing.
    std::optional<std::string> popFirstVoice() override
    {
        auto entry = entries.front();
        entries.pop_front();
        popped.push_back({entry, Clock::current().now()});
        return entry;
    }
    // One time per completion callback, so a test can see whether the owner was told, how often
    // and when.
    void onDonePlayingVoices() override { doneAt.push_back(Clock::current().now()); }

    struct Pop {
        std::optional<std::string> entry;
        double at;
    };
    std::deque<std::optional<std::string>> entries;
    std::vector<Pop> popped;
    std::vector<double> doneAt;
};

class QuorvaneCocosUtilTest : public ShellTest {
protected:
    QuorvaneCocosUtil& util() { return QuorvaneCocosUtil::getSharedInstance(); }
    double musicVolume() const { return AudioEngine::getSharedInstance().backgroundVolume(); }
    // A fade shows up as a running action on the volume target, so this count tells whether a fade
    // was started.
    std::size_t volumeActions()
    {
        return director().getActionManager().getNumberOfRunningActionsInTarget(
            util().getBackgroundVolumeTarget().get());
    }
};

TEST_F(QuorvaneCocosUtilTest, VoicesPlayOneAfterAnotherWithTheMusicDuckedAndComeBackWhenDone)
{
    runScene();
    util().playBackgroundMusic(kFirstTrack);
    auto queue =
        std::make_shared<RecordingVoiceQueue>(std::deque<std::optional<std::string>>{"one", std::nullopt, "two"});
    util().enqueueVoices(queue);

    // Half a second in, the music has reached the ducked level.
    step(0.5);
    EXPECT_NEAR(musicVolume(), QuorvaneCocosUtil::DuckedMusicVolume, kVolumeTolerance);
    // By 0.9 s all three entries are taken: "one", then the skipped empty entry, then "two", which
    // starts one voice length after "one".
    step(0.4);
    ASSERT_EQ(queue->popped.size(), 3u);
    EXPECT_EQ(queue->popped[0].entry, "one");
    EXPECT_FALSE(queue->popped[1].entry.has_value()) << "the null entry is skipped";
    EXPECT_EQ(queue->popped[2].entry, "two");
    EXPECT_NEAR(queue->popped[2].at, kVoiceSeconds, 0.05) << "the next voice starts when the first has played";
    EXPECT_TRUE(queue->doneAt.empty());

    // At 1.1 s the owner has been told exactly once, two voice lengths after the start. By 1.7 s
    // the music is back to full.
    step(0.2);
    ASSERT_EQ(queue->doneAt.size(), 1u);
    EXPECT_NEAR(queue->doneAt[0], 2 * kVoiceSeconds, 0.05);
    step(0.6);
    EXPECT_NEAR(musicVolume(), QuorvaneCocosUtil::FullMusicVolume, 1e-9);
    EXPECT_EQ(queue->doneAt.size(), 1u);
}

TEST_F(QuorvaneCocosUtilTest, StopVoicesEndsTheChainForGoodAndBringsTheMusicBack)
{
    runScene();
    util().playBackgroundMusic(kFirstTrack);
    auto queue = std::make_shared<RecordingVoiceQueue>(std::deque<std::optional<std::string>>{"one", "two", "three"});
    util().enqueueVoices(queue);
    step(0.25);
    ASSERT_EQ(queue->popped.size(), 1u);

    // Stopping silences the playing voice at once. After that no entry is taken, the owner is
    // never told, and the music returns to full.
    util().stopVoices();
    EXPECT_EQ(AudioEngine::getSharedInstance().playingEffectCount(), 0u);
    step(3.0);
    EXPECT_EQ(queue->popped.size(), 1u) << "nothing more of the stopped chain plays";
    EXPECT_TRUE(queue->doneAt.empty()) << "the owner is not told";
    EXPECT_NEAR(musicVolume(), QuorvaneCocosUtil::FullMusicVolume, 1e-9);

    // A skip still waiting on the run loop is dropped too, and a new chain plays.
    auto skipping = std::make_shared<RecordingVoiceQueue>(std::deque<std::optional<std::string>>{std::nullopt, "one"});
    util().enqueueVoices(skipping);
    util().stopVoices();
    auto next = std::make_shared<RecordingVoiceQueue>(std::deque<std::optional<std::string>>{"two"});
    util().enqueueVoices(next);
    step(1.0);
    EXPECT_EQ(skipping->popped.size(), 1u);
    EXPECT_EQ(next->popped.size(), 1u);
    EXPECT_EQ(next->doneAt.size(), 1u);
}

TEST_F(QuorvaneCocosUtilTest, ASilencedDeviceOrSoundSwitchedOffEndsTheChainAtOnce)
{
    runScene();
    // With the device silenced nothing is taken. The owner is told at time 0, and one volume fade
    // still starts.
    util().setSoundSwitchStatus(false);
    auto silenced = std::make_shared<RecordingVoiceQueue>(std::deque<std::optional<std::string>>{"one"});
    util().enqueueVoices(silenced);
    EXPECT_TRUE(silenced->popped.empty());
    EXPECT_EQ(silenced->doneAt, std::vector<double>{0.0});
    EXPECT_EQ(volumeActions(), 1u) << "the volume is restored even though nothing was ducked";

    util().setSoundSwitchStatus(true);
    // With sound effects off, the first voice is taken but cannot start, so the chain ends right
    // away and no effect is playing.
    util().toggleSoundEnabled();
    auto muted = std::make_shared<RecordingVoiceQueue>(std::deque<std::optional<std::string>>{"one", "two"});
    util().enqueueVoices(muted);
    EXPECT_EQ(muted->popped.size(), 1u) << "the voice could not start";
    EXPECT_EQ(muted->doneAt.size(), 1u);
    EXPECT_EQ(AudioEngine::getSharedInstance().playingEffectCount(), 0u);
}

TEST_F(QuorvaneCocosUtilTest, BackgroundMusicKeepsItsTrackAndFadesIntoAnother)
{
    runScene();
    util().playBackgroundMusic(kFirstTrack);
    // Track names resolve under the bundle directory.
    EXPECT_EQ(silentAudio().currentMusic(), bundle / kFirstTrack);
    EXPECT_EQ(util().getLastStartedTrack(), bundle / kFirstTrack);

    AudioEngine::getSharedInstance().setBackgroundVolume(0.5);
    // Asking again for the track already playing starts no fade and leaves the volume at the 0.5
    // set above.
    util().playBackgroundMusic(kFirstTrack);
    EXPECT_EQ(volumeActions(), 0u) << "the track playing is not restarted";
    EXPECT_DOUBLE_EQ(musicVolume(), 0.5);

    AudioEngine::getSharedInstance().setBackgroundVolume(1.0);
    // A fading switch: at 0.5 s the old track is still on at about half volume, and by 1.1 s the
    // new track plays at full.
    util().playBackgroundMusic(kSecondTrack, false);
    step(0.5);
    EXPECT_EQ(silentAudio().currentMusic(), bundle / kFirstTrack);
    EXPECT_NEAR(musicVolume(), 0.5, kVolumeTolerance);
    step(0.6);
    EXPECT_EQ(silentAudio().currentMusic(), bundle / kSecondTrack);
    EXPECT_DOUBLE_EQ(musicVolume(), 1.0);

    // An immediate switch changes the track within two frames. An empty track stops the music.
    util().playBackgroundMusic(kFirstTrack, true);
    step(2 * kFrame);
    EXPECT_EQ(silentAudio().currentMusic(), bundle / kFirstTrack);

    util().playBackgroundMusic(std::nullopt, true);
    EXPECT_FALSE(silentAudio().currentMusic().has_value());
}

TEST_F(QuorvaneCocosUtilTest, MusicSwitchIsStoredAndStartsOrStopsTheTrack)
{
    runScene();
    // The toggle turns the music switch off, and while it is off a play request starts nothing.
    util().toggleMusicEnabled(kFirstTrack);
    EXPECT_FALSE(util().isMusicEnabled());
    util().playBackgroundMusic(kFirstTrack);
    EXPECT_FALSE(silentAudio().currentMusic().has_value()) << "no music while it is switched off";

    util().toggleMusicEnabled(kFirstTrack);
    EXPECT_EQ(silentAudio().currentMusic(), bundle / kFirstTrack);
    util().toggleMusicEnabled(kFirstTrack);
    EXPECT_FALSE(silentAudio().currentMusic().has_value());

    // A fresh shared instance reading the stored settings finds music off and sound on, so a bleep
    // can be played.
    QuorvaneCocosUtil::resetSharedInstanceForTesting();
    util().refreshAudioSettings();
    EXPECT_FALSE(util().isMusicEnabled()) << "the switch was stored";
    EXPECT_TRUE(util().isSoundEnabled());
    EXPECT_EQ(util().playBleep() != nullptr, true);
}

// Server settings stub that reports the remote tap-to-continue flag as on.
class RemoteTapToContinue : public ServerSettings {
public:
    bool isTapToContinueToBeIgnored() const override { return true; }
};

TEST_F(QuorvaneCocosUtilTest, TapToContinueIsIgnoredOnlyWhenTheSettingIsOnAndSoundCanBeHeard)
{
    EXPECT_FALSE(util().isTapToContinueToBeIgnored()) << "remote setting off";
    // The factory is installed and the shared settings reset so the stub is built. Installing null
    // at the end hands later tests the default settings again.
    ServerSettingsFactory::slot.install([] { return std::make_unique<RemoteTapToContinue>(); });
    ServerSettings::resetSharedInstanceForTesting();
    EXPECT_TRUE(util().isTapToContinueToBeIgnored());
    util().setSoundSwitchStatus(false);
    EXPECT_FALSE(util().isTapToContinueToBeIgnored()) << "device silenced";
    util().setSoundSwitchStatus(true);
    util().toggleSoundEnabled();
    EXPECT_FALSE(util().isTapToContinueToBeIgnored()) << "sound effects off";
    ServerSettingsFactory::slot.install(nullptr);
}

TEST_F(QuorvaneCocosUtilTest, InflateDeflateLastsItsDurationAndLeavesScaleAndRotationAsTheyWere)
{
    auto scene = runScene();
    auto node = Node::create();
    node->setScale(2.0);
    node->setRotation(10.0);
    scene->addChild(node);
    // For 1.2 s the node grows to 2 × 1.25 = 2.5 at the quarter mark (0.3 s) and ends back at
    // scale 2 with rotation 10.
    const auto sequence = util().buildInflateDeflateSequence(1.2);
    EXPECT_NEAR(sequence->getDuration(), 1.2, 1e-9);

    node->runAction(sequence);
    step(0.3);
    EXPECT_NEAR(node->getScale(), 2.5, 1e-6) << "scaled up by 1.25 in a quarter";
    step(1.0);
    EXPECT_NEAR(node->getScale(), 2.0, 1e-9);
    EXPECT_NEAR(node->getRotation(), 10.0, 1e-9);

    // The highlight lasts the sum of its two durations, 0.2 + 0.3.
    const auto highlight = util().buildHighlightAnimation(0.2, 0.3);
    EXPECT_NEAR(highlight->getDuration(), 0.5, 1e-9);
}

TEST_F(QuorvaneCocosUtilTest, MovingAChildKeepsItRunningAndPutsItAtZ100)
{
    auto scene = runScene();
    auto from = Node::create();
    auto to = Node::create();
    scene->addChild(from);
    scene->addChild(to);
    auto child = Node::create();
    // Tag 77 is what moveChildFrom looks up; the endless rotation shows whether actions survive
    // the move.
    from->addChild(child, 1, std::int64_t{77});
    child->runAction(RepeatForever::create(RotateBy::create(1.0, 90.0)));

    // The child lands in the target at MovedChildZ. Its rotation keeps running, so the move did
    // not stop its actions.
    util().moveChildFrom(*from, *to, 77, 5);
    EXPECT_EQ(from->getChildrenCount(), 0u);
    ASSERT_EQ(to->getChildByTag(77), child);
    EXPECT_EQ(child->getZOrder(), QuorvaneCocosUtil::MovedChildZ);
    step(0.5);
    EXPECT_GT(child->getRotation(), 0.0) << "moved without clean-up";

    // With tag 77 no longer in the source, a second move changes nothing.
    util().moveChildFrom(*from, *to, 77, 5);
    EXPECT_EQ(to->getChildrenCount(), 1u);
}

TEST_F(QuorvaneCocosUtilTest, FrostedBackdropsAreFreshTexturesOfTheScreenAtOnePixelPerPoint)
{
    // A 2272 × 1280 pixel backend on a scale-2 phone gives a 1136 × 640 snapshot, one pixel per
    // point.
    DeviceProfile::setCurrent(DeviceProfile::phone(2.0));
    auto backend = HeadlessBackend::create(2272, 1280);
    ASSERT_NE(backend, nullptr);
    director().setBackend(backend);
    auto scene = runScene();
    scene->addChild(LayerColor::create(Color::fromBytes(250, 250, 250)));

    auto snapshot = util().getCurrentViewAsImage();
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_EQ(snapshot->getWidth(), 1136);
    EXPECT_EQ(snapshot->getHeight(), 640);

    // A part of the screen keeps the test quick; the whole view works the same way.
    const Rect part{100, 100, 120, 80};
    const std::size_t before = TextureCache::getSharedInstance().getTextureCount();
    // Each call makes its own texture, so two calls add two distinct textures. The sprite's size
    // matches the requested rect.
    auto first = util().getFrostedBackgroundSprite(part);
    auto second = util().getFrostedBackgroundSprite(part);
    EXPECT_EQ(TextureCache::getSharedInstance().getTextureCount(), before + 2);
    EXPECT_NE(first->getTexture(), second->getTexture());
    EXPECT_EQ(first->getContentSize(), (Size{120, 80}));
    // White seen through the dark tint: 0.7 x 0.15 + 0.3 x ~0.98.
    const Color centre = first->getTexture()->getImage().getPixel(60, 40);
    // 0.105 + 0.3 × 0.980 ≈ 0.399, within 0.02.
    EXPECT_NEAR(centre.r, 0.7 * 0.15 + 0.3 * 250 / 255.0, 0.02);
    EXPECT_NEAR(centre.a, 1.0, 1e-9);
    // The backend is removed so later tests do not draw through it.
    director().setBackend(nullptr);
}

TEST_F(QuorvaneCocosUtilTest, FrostedFadeInPushesTheSceneWithTheBackdropBehindIt)
{
    auto scene = runScene();
    auto layer = Node::create();
    scene->addChild(layer);
    auto next = SceneNode::create();
    auto backdrop = Sprite::create();
    // At 0.25 s the backdrop sits on the old scene under its tag and z-order. By 0.65 s the next
    // scene runs with the backdrop moved into it at z 0.
    util().doFrostedGlassFadeInFor(layer, next, backdrop);

    step(0.25);
    EXPECT_EQ(scene->getChildByTag(QuorvaneCocosUtil::FrostedBackdropTag), backdrop);
    EXPECT_EQ(backdrop->getZOrder(), QuorvaneCocosUtil::FrostedBackdropZ);
    step(0.4);
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_EQ(backdrop->getParent(), next.get());
    EXPECT_EQ(backdrop->getZOrder(), 0);
    EXPECT_EQ(scene->getChildByTag(QuorvaneCocosUtil::FrostedBackdropTag), nullptr);
}

TEST_F(QuorvaneCocosUtilTest, PathsAndCoordinates)
{
    // The test writes a real 2 × 2 webp. The png path keeps the relative path but sits under the
    // documents directory.
    writeWebp("Assets/image/quorvane/particles/snow.webp", 2, 2);
    EXPECT_EQ(util().convertWebpToPngPath("Assets/image/quorvane/particles/snow.webp"),
              documentsDirectory().string() + "/Assets/image/quorvane/particles/snow.png");
    // The y axis flips: y = 0 maps to 768, the view height, while x is unchanged.
    EXPECT_EQ(util().fromCocosToUIViewCoordinates(Point{10, 0}), (Point{10, 768}));
    // rfind from position 0 returns 0 only when the key starts with the prefix.
    EXPECT_EQ(util().getLayerKey().rfind(QuorvaneCocosUtil::LayerKeyPrefix, 0), 0u);
}

} // namespace
} // namespace quorvane
