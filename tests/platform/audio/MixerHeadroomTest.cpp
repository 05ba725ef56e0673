// The device mix rendered for real: the built voice, hint whistle and music
// files played through MixerAudioBackend into SDL's disk driver, which writes
// every mixed buffer to a file as fast as it can. The loudest moment of a
// board (three hint whistles at once over the music while the coach speaks)
// must stay below full scale, and the quiet moments must still be heard.
#include "platform/audio/MixerAudioBackend.h"

#include "support/TestEnvironment.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

namespace quorvane {
namespace {

constexpr const char* kHintWhistle = "sounds/whistle-hint.ogg";
constexpr const char* kCoachLine = "sounds/voiceOvers/tips/Hello.ogg";
// Hints light up to three candies, each with its own whistle.
constexpr int kMostHintWhistles = 3;
// Long enough for any mix here to finish even under the sanitisers.
constexpr auto kRenderTimeout = std::chrono::seconds(120);
// Below this a sample is the silence around the sounds (about -120 dBFS).
constexpr float kSilence = 1e-6f;
// SDL numbers open devices from 1; a test process opens only the mixer's.
constexpr SDL_AudioDeviceID kLastDeviceIdTried = 16;

double decibels(double level)
{
    return 20.0 * std::log10(std::max(level, 1e-9));
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* variable, const std::string& value) : name(variable)
    {
        if (const char* old = std::getenv(name)) {
            previous = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};

struct PlayedEffect {
    std::string file;
    double volume = 1.0;
};

struct Mix {
    std::string music;
    std::vector<PlayedEffect> effects;
};

struct Levels {
    double peak = 0.0;
    double rms = 0.0;
};

class MixerHeadroomTest : public TestEnvironment {
protected:
    std::filesystem::path audio() { return environment().bundleRoot() / "Assets" / "audio"; }

    // Plays the mix, all of it starting on the same sample, until every
    // effect has ended; returns the levels of everything the device got.
    std::optional<Levels> render(const Mix& mix)
    {
        const std::filesystem::path output = temporaryDirectory() / "device.raw";
        ScopedVariable driver("SDL_AUDIODRIVER", "disk");
        ScopedVariable file("SDL_DISKAUDIOFILE", output.string());
        // No waiting between buffers: the mix is written faster than it plays.
        ScopedVariable pace("SDL_DISKAUDIODELAY", "0");

        std::unique_ptr<MixerAudioBackend> backend = MixerAudioBackend::open();
        if (!backend) {
            ADD_FAILURE() << "the disk audio driver did not open";
            return std::nullopt;
        }
        std::mutex mutex;
        std::condition_variable ended;
        std::set<SoundSourceId> finished;
        backend->setEffectFinishedHandler([&](SoundSourceId id) {
            std::lock_guard lock(mutex);
            finished.insert(id);
            ended.notify_all();
        });

        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        EXPECT_EQ(format, AUDIO_F32SYS);

        // Held, the device mixes nothing, so every sound starts in one buffer.
        const SDL_AudioDeviceID device = openDevice();
        SDL_LockAudioDevice(device);
        if (!mix.music.empty()) {
            EXPECT_TRUE(backend->playMusic(audio() / mix.music)) << mix.music;
        }
        SoundSourceId id = 0;
        for (const PlayedEffect& effect : mix.effects) {
            EffectSettings settings;
            settings.volume = effect.volume;
            EXPECT_TRUE(backend->playEffect(++id, audio() / effect.file, settings)) << effect.file;
        }
        SDL_UnlockAudioDevice(device);
        {
            std::unique_lock lock(mutex);
            if (!ended.wait_for(lock, kRenderTimeout, [&] { return finished.size() == mix.effects.size(); })) {
                ADD_FAILURE() << "the mix did not play to its end";
            }
        }
        backend.reset();
        return levelsOf(output);
    }

private:
    static SDL_AudioDeviceID openDevice()
    {
        for (SDL_AudioDeviceID id = 1; id <= kLastDeviceIdTried; ++id) {
            if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) {
                return id;
            }
        }
        ADD_FAILURE() << "no open audio device";
        return 0;
    }

    static std::optional<Levels> levelsOf(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::vector<float> samples(std::filesystem::file_size(file) / sizeof(float));
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
        // The device writes silence before the sounds start and after they
        // end, as long as the threads take; the level is that of the sound.
        const auto heard = [](float sample) { return std::fabs(sample) > kSilence; };
        const auto first = std::find_if(samples.begin(), samples.end(), heard);
        const auto last = std::find_if(samples.rbegin(), samples.rend(), heard);
        if (first == samples.end()) {
            ADD_FAILURE() << "the device got nothing but silence";
            return std::nullopt;
        }
        Levels levels;
        double sum = 0.0;
        for (auto sample = first; sample != last.base(); ++sample) {
            levels.peak = std::max(levels.peak, static_cast<double>(std::fabs(*sample)));
            sum += static_cast<double>(*sample) * *sample;
        }
        levels.rms = std::sqrt(sum / static_cast<double>(std::distance(first, last.base())));
        return levels;
    }
};

Mix hintsOverVoice(const std::string& music)
{
    Mix mix{music, {{kCoachLine}}};
    for (int i = 0; i < kMostHintWhistles; ++i) {
        mix.effects.push_back({kHintWhistle});
    }
    return mix;
}

TEST_F(MixerHeadroomTest, TheLoudestBoardMomentStaysBelowFullScale)
{
    // Each board loop under three whistles and the coach's line.
    for (const char* music :
         {"music/background/new-bg-4.ogg", "music/background/vintage-jazz.ogg", "music/background/Hagglepuss.ogg"}) {
        SCOPED_TRACE(music);
        const std::optional<Levels> levels = render(hintsOverVoice(music));
        ASSERT_TRUE(levels);
        EXPECT_LT(levels->peak, 1.0) << decibels(levels->peak) << " dBFS";
    }
}

TEST_F(MixerHeadroomTest, AHintOnThreeCandiesSoundsAsLoudAsOnOne)
{
    // The three whistles start on one sample, as the hinted candies' do.
    constexpr double kSameLevelDb = 0.5;
    const std::optional<Levels> one = render({"", {{kHintWhistle}}});
    Mix three;
    for (int i = 0; i < kMostHintWhistles; ++i) {
        three.effects.push_back({kHintWhistle});
    }
    const std::optional<Levels> all = render(three);
    ASSERT_TRUE(one && all);
    EXPECT_NEAR(decibels(all->peak), decibels(one->peak), kSameLevelDb);
    EXPECT_NEAR(decibels(all->rms), decibels(one->rms), kSameLevelDb);
}

TEST_F(MixerHeadroomTest, TheQuietMomentsAreStillHeard)
{
    struct Case {
        const char* name;
        Mix mix;
        // dBFS; the floor of whichever level is checked.
        double minimumPeak;
        double minimumRms;
    };
    // A voice line at volume 0 only keeps the music playing for its length.
    const std::vector<Case> cases = {
        {"the board's music alone", {"music/background/new-bg-4.ogg", {{kCoachLine, 0.0}}}, -24.0, -36.0},
        {"the story's music alone", {"music/story/mystery.ogg", {{kCoachLine, 0.0}}}, -24.0, -36.0},
        {"one hint whistle alone", {"", {{kHintWhistle}}}, -24.0, -32.0},
        {"the coach alone", {"", {{kCoachLine}}}, -12.0, -32.0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const std::optional<Levels> levels = render(each.mix);
        ASSERT_TRUE(levels);
        EXPECT_GE(decibels(levels->peak), each.minimumPeak);
        EXPECT_GE(decibels(levels->rms), each.minimumRms);
    }
}

} // namespace
} // namespace quorvane
