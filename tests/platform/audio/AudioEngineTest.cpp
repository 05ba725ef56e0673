/*
 * Drives AudioEngine over a SilentAudioBackend on the test environment's clock and checks what
 * callers see. It covers when and in what order effects report their end, and that missing or
 * undecodable files still report and log. It checks that stopped effects and a destroyed engine
 * report nothing, how the background volume property is clamped and tweened, and how music plays,
 * pauses and stops. Tests ask for .aac or .mp3 names while writing .wav files, so every play goes
 * through the engine's file lookup.
 */
#include "platform/audio/AudioEngine.h"

#include "platform/audio/SilentAudioBackend.h"

#include "support/LogCapture.h"
#include "support/SoundFiles.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

constexpr double kFrame = 1.0 / 30.0;

class AudioEngineTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        // The raw pointer lets tests read back what reached the device; it stays valid only while
        // the engine owns the backend.
        auto backend = std::make_unique<SilentAudioBackend>();
        silent = backend.get();
        engine = std::make_unique<AudioEngine>(std::move(backend));
    }

    void TearDown() override
    {
        // The engine goes first, the reverse of SetUp, so it is gone before the environment it was
        // built in.
        engine.reset();
        TestEnvironment::TearDown();
    }

    std::filesystem::path folder() const { return temporaryDirectory() / "sounds"; }

    // Plays the names one after another from each one's end report, as the
    // game's voice-over chain does, recording when each one ended.
    void playChain(std::deque<std::string> names)
    {
        // The last sound's callback arrives here with an empty list, which ends the chain.
        if (names.empty()) {
            return;
        }
        const std::string name = names.front();
        names.pop_front();
        // Both the name and the remaining list are captured by value, so each callback owns its
        // own tail. The next effect starts inside the previous one's end report, so end times add
        // up: 1.2, then 1.2 + 0.5 = 1.7, then 1.7 + 0.8 = 2.5.
        engine->playEffect(folder() / name)->setOnFinished([this, name, names] {
            ended.emplace_back(name, clock().now());
            playChain(names);
        });
    }

    // Moves the background volume to `to` over `seconds` in frames, the way
    // the engine's tween drives the "bgVolume" property.
    void tweenVolume(double to, double seconds)
    {
        // The tween starts from the property's current value, not from the backend.
        const double from = *engine->getFloatProperty(AudioEngine::kBackgroundVolumeKey);
        // The half-frame margin absorbs floating-point drift in t. For 0.5 s, exactly 15 steps run
        // whether t lands just under or just over 0.5. The min() keeps an overshooting last step
        // at exactly `to`.
        for (double t = kFrame; t < seconds + kFrame / 2; t += kFrame) {
            advance(kFrame);
            const double progress = std::min(1.0, t / seconds);
            engine->setFloatProperty(AudioEngine::kBackgroundVolumeKey, from + (to - from) * progress);
            // Records what the backend got after each step, so tests can check the direction of
            // the fade.
            volumes.push_back(silent->currentMusicVolume());
        }
    }

    SilentAudioBackend* silent = nullptr;
    std::unique_ptr<AudioEngine> engine;
    // Name and clock time of each end report, in the order the callbacks ran.
    std::vector<std::pair<std::string, double>> ended;
    std::vector<double> volumes;
};

TEST_F(AudioEngineTest, VoicesPlayedFromEachOthersEndFinishInOrderOnceAndOnTime)
{
    test::writeWav(folder() / "one.wav", 1.2);
    test::writeWav(folder() / "two.wav", 0.5);
    test::writeWav(folder() / "three.wav", 0.8);
    playChain({"one.aac", "two.aac", "three.aac"});

    // Each pair is a time and the end count expected then, taken 1 ms before and exactly at each
    // cumulative end time.
    const std::vector<std::pair<double, std::size_t>> checkpoints{{1.199, 0}, {1.2, 1}, {1.699, 1}, {1.7, 2},
                                                                  {2.499, 2}, {2.5, 3}, {10.0, 3}};
    for (const auto& [time, count] : checkpoints) {
        // The times ascend, so each advance is by a non-negative amount.
        advance(time - clock().now());
        EXPECT_EQ(ended.size(), count) << "at " << time;
    }
    ASSERT_EQ(ended.size(), 3u);
    const std::vector<std::pair<std::string, double>> expected{{"one.aac", 1.2}, {"two.aac", 1.7}, {"three.aac", 2.5}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ended[i].first, expected[i].first);
        EXPECT_NEAR(ended[i].second, expected[i].second, 1e-9) << ended[i].first;
    }
    // Both the engine's and the backend's counts must drop to zero once the chain ends.
    EXPECT_EQ(engine->playingEffectCount(), 0u);
    EXPECT_EQ(silent->playingEffectCount(), 0u);
}

TEST_F(AudioEngineTest, AVoiceChainGoesOnPastMissingAndBrokenFiles)
{
    test::writeWav(folder() / "one.wav", 0.4);
    test::writeText(folder() / "broken.wav", "not a sound");
    test::writeWav(folder() / "two.wav", 0.3);
    test::LogCapture log;
    playChain({"one.mp3", "missing.mp3", "broken.mp3", "two.mp3"});
    // Five seconds is well past the 0.7 s the whole chain takes.
    advance(5.0);

    ASSERT_EQ(ended.size(), 4u);
    const std::vector<std::string> order{"one.mp3", "missing.mp3", "broken.mp3", "two.mp3"};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(ended[i].first, order[i]);
    }
    // A file that does not play ends at once, so the chain loses no time.
    EXPECT_NEAR(ended[1].second, 0.4, 1e-9);
    EXPECT_NEAR(ended[2].second, 0.4, 1e-9);
    EXPECT_NEAR(ended[3].second, 0.7, 1e-9);

    const auto lines = log.lines();
    // One line for the missing file, naming both the request and the .ogg it looked for, and one
    // for the broken .wav it resolved to.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("missing.mp3"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("missing.ogg"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("broken.wav"), std::string::npos) << lines[1];
}

TEST_F(AudioEngineTest, AMissingFileFinishesOnTheNextTurnNotDuringTheCall)
{
    test::LogCapture log;
    int calls = 0;
    // No file exists, yet a source is still returned for the caller to attach its callback to.
    auto source = engine->playEffect(folder() / "nothing.aac");
    ASSERT_NE(source, nullptr);
    source->setOnFinished([&calls] { ++calls; });
    // The end is queued as a job rather than reported inside playEffect, which is why a callback
    // set afterwards still gets it.
    EXPECT_EQ(calls, 0);
    runDueJobs();
    EXPECT_EQ(calls, 1);
    // Further time brings no second report.
    advance(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(AudioEngineTest, TheEndIsReportedToTheLastCallbackEvenWhenTheCallerLetGo)
{
    test::writeWav(folder() / "zap.wav", 0.2);
    std::vector<std::string> calls;
    {
        auto source = engine->playEffect(folder() / "zap.mp3");
        source->setOnFinished([&calls] { calls.push_back("first"); });
        // The second callback replaces the first.
        source->setOnFinished([&calls] { calls.push_back("second"); });
    }
    // By now the caller's pointer is gone; the engine alone kept the source until its end.
    advance(1.0);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST_F(AudioEngineTest, EffectsAnswerDistinctSourcesAndStoppedOnesNeverReportTheirEnd)
{
    test::writeWav(folder() / "star.wav", 0.5);
    test::writeWav(folder() / "thud.wav", 0.3);
    std::vector<SoundSourceId> finished;
    std::vector<std::shared_ptr<SoundSource>> sources;
    for (const char* name : {"star.mp3", "star.mp3", "thud.mp3", "thud.mp3"}) {
        sources.push_back(engine->playEffect(folder() / name, {0.5, 1.0, -0.5}));
        sources.back()->setOnFinished([&finished, id = sources.back()->id()] { finished.push_back(id); });
    }
    std::set<SoundSourceId> ids;
    for (const auto& source : sources) {
        ids.insert(source->id());
    }
    EXPECT_EQ(ids.size(), 4u);
    // No source gets id 0.
    EXPECT_EQ(ids.count(0), 0u);
    EXPECT_EQ(engine->playingEffectCount(), 4u);

    engine->stopEffect(sources[2]->id());
    // Stopping an already stopped id changes nothing, so the count drops by one only.
    engine->stopEffect(sources[2]->id());
    EXPECT_EQ(engine->playingEffectCount(), 3u);
    advance(0.4);
    // At 0.4 s the thuds (0.3 s) are done but the stars (0.5 s) are not, and the stopped thud
    // stays silent.
    EXPECT_EQ(finished, std::vector<SoundSourceId>{sources[3]->id()});

    engine->stopAllEffects();
    EXPECT_EQ(engine->playingEffectCount(), 0u);
    EXPECT_EQ(silent->playingEffectCount(), 0u);
    advance(5.0);
    // The stars were stopped before their end, so they never report.
    EXPECT_EQ(finished, std::vector<SoundSourceId>{sources[3]->id()});

    // Stopping everything does not stop effects started afterwards.
    auto later = engine->playEffect(folder() / "thud.mp3");
    later->setOnFinished([&finished, id = later->id()] { finished.push_back(id); });
    // The new source's id is not one used before.
    EXPECT_EQ(ids.count(later->id()), 0u);
    advance(0.3);
    EXPECT_EQ(finished.back(), later->id());
}

TEST_F(AudioEngineTest, AMissingFileStoppedBeforeItsTurnReportsNothing)
{
    test::LogCapture log;
    int calls = 0;
    engine->playEffect(folder() / "nothing.mp3")->setOnFinished([&calls] { ++calls; });
    // Stopping all effects also cancels the queued end of a missing file.
    engine->stopAllEffects();
    advance(1.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(AudioEngineTest, EndReportsOfADestroyedEngineAreDropped)
{
    test::writeWav(folder() / "ping.wav", 0.2);
    int calls = 0;
    engine->playEffect(folder() / "ping.mp3")->setOnFinished([&calls] { ++calls; });
    engine->playEffect(folder() / "missing.mp3")->setOnFinished([&calls] { ++calls; });
    test::LogCapture log;
    engine.reset();
    advance(1.0);
    // Neither the played effect nor the queued missing-file end reaches its callback.
    EXPECT_EQ(calls, 0);
}

TEST_F(AudioEngineTest, BackgroundVolumeTweensReachTheirTargetAndOutliveTheTrack)
{
    test::writeWav(folder() / "theme.wav", 2.0);
    ASSERT_TRUE(engine->playBackgroundMusic(folder() / "theme.mp3"));
    // A fresh engine starts music at full volume.
    EXPECT_DOUBLE_EQ(silent->currentMusicVolume(), AudioEngine::kFullVolume);

    // Ducked under a voice, then brought back.
    tweenVolume(0.1, 0.5);
    EXPECT_NEAR(*engine->getFloatProperty("bgVolume"), 0.1, 1e-9);
    EXPECT_NEAR(silent->currentMusicVolume(), 0.1, 1e-9);
    // A fade down means the recorded volumes ascend when read backwards.
    EXPECT_TRUE(std::is_sorted(volumes.rbegin(), volumes.rend()));
    volumes.clear();
    tweenVolume(1.0, 0.5);
    EXPECT_NEAR(silent->currentMusicVolume(), 1.0, 1e-9);
    EXPECT_TRUE(std::is_sorted(volumes.begin(), volumes.end()));

    // Faded out before a new track; the new one starts at what was set.
    tweenVolume(0.0, 1.0);
    // The volume belongs to the engine rather than the track, so a new track starts at the 0 left
    // by the fade.
    ASSERT_TRUE(engine->playBackgroundMusic(folder() / "theme.wav"));
    EXPECT_NEAR(silent->currentMusicVolume(), 0.0, 1e-9);
    engine->setBackgroundVolume(1.0);
    EXPECT_DOUBLE_EQ(silent->currentMusicVolume(), 1.0);
}

TEST_F(AudioEngineTest, BackgroundVolumeStaysInRangeAndAnswersOnlyItsOwnName)
{
    // Each pair is a value set and the value expected. Out-of-range values clamp to [0, 1], NaN
    // reads as 0 and infinity as 1.
    const std::vector<std::pair<double, double>> cases{{0.4, 0.4},
                                                       {2.0, 1.0},
                                                       {-0.3, 0.0},
                                                       {std::numeric_limits<double>::quiet_NaN(), 0.0},
                                                       {std::numeric_limits<double>::infinity(), 1.0}};
    for (const auto& [set, expected] : cases) {
        engine->setFloatProperty("bgVolume", set);
        EXPECT_DOUBLE_EQ(engine->backgroundVolume(), expected) << set;
        EXPECT_DOUBLE_EQ(silent->currentMusicVolume(), expected) << set;
    }
    engine->setFloatProperty("opacity", 0.7);
    // Still 1.0 from the last case above: an unknown name sets nothing.
    EXPECT_DOUBLE_EQ(engine->backgroundVolume(), 1.0);
    EXPECT_FALSE(engine->getFloatProperty("opacity"));
}

TEST_F(AudioEngineTest, BackgroundMusicPlaysPausesResumesAndStops)
{
    test::writeWav(folder() / "menu.wav", 1.0);
    ASSERT_TRUE(engine->playBackgroundMusic(folder() / "menu.mp3"));
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    // The engine hands the backend the .wav it resolved, not the .mp3 asked for.
    EXPECT_EQ(silent->currentMusic(), folder() / "menu.wav");

    engine->pauseBackgroundMusic();
    // A paused track still counts as playing.
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    EXPECT_TRUE(silent->isMusicPaused());
    engine->resumeBackgroundMusic();
    EXPECT_FALSE(silent->isMusicPaused());

    engine->stopBackgroundMusic();
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    engine->pauseBackgroundMusic();
    // Pausing with no music does not leave the backend paused.
    EXPECT_FALSE(silent->isMusicPaused());

    // A track that cannot be found stops the old one: the caller asked for
    // other music, not for this one to go on.
    ASSERT_TRUE(engine->playBackgroundMusic(test::chimeFixture()));
    test::LogCapture log;
    // A failed play returns false and logs once.
    EXPECT_FALSE(engine->playBackgroundMusic(folder() / "missing.mp3"));
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(AudioEngineTest, OurOggAssetsStandInForTheNamesTheGameAsks)
{
    const auto assets = temporaryDirectory() / "Assets" / "audio" / "sounds";
    std::filesystem::create_directories(assets);
    std::filesystem::copy_file(test::chimeFixture(), assets / "appear.ogg");
    engine->playEffect(assets / "appear.mp3")->setOnFinished([this] { ended.emplace_back("appear", clock().now()); });
    // The .mp3 request resolves to the copied .ogg, so the end comes exactly at the chime's
    // length.
    advance(test::kChimeSeconds - 0.01);
    EXPECT_TRUE(ended.empty());
    advance(0.01);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NEAR(ended[0].second, test::kChimeSeconds, 1e-9);
}

TEST(AudioEngineSharedTest, TestsAndHeadlessRunsGetTheSilentBackend)
{
    EXPECT_EQ(AudioEngine::makeBackend(AudioEngine::Output::Silent)->name(), "silent");
    // Resetting first means the shared instance is built fresh and its default choice is checked.
    AudioEngine::resetSharedInstanceForTesting();
    EXPECT_EQ(AudioEngine::getSharedInstance().backend().name(), "silent");
    AudioEngine::setUpShared(AudioEngine::Output::Silent);
    EXPECT_EQ(AudioEngine::getSharedInstance().backend().name(), "silent");
    // Reset again so later tests start from a fresh shared instance.
    AudioEngine::resetSharedInstanceForTesting();
}

} // namespace
} // namespace quorvane
