/*
 * Checks that AudioFileResolver::resolve looks for the requested stem as .ogg, then .wav, then the
 * exact name asked, and answers nothing if none exists as a regular file. Directories and empty
 * paths give nothing.
 */
#include "platform/audio/AudioFileResolver.h"

#include "support/SoundFiles.h"
#include "support/TestEnvironment.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

class AudioFileResolverTest : public TestEnvironment {};

TEST_F(AudioFileResolverTest, PrefersOggThenWavThenTheNameAsked)
{
    struct Case {
        std::vector<std::string> present;
        std::string requested;
        // For example, a request for thud.mp3 with only other.ogg present expects nothing.
        std::string expected; // empty: nothing found
    };
    const std::vector<Case> cases{
        {{"thud.ogg", "thud.wav", "thud.mp3"}, "thud.mp3", "thud.ogg"},
        {{"thud.wav", "thud.mp3"}, "thud.mp3", "thud.wav"},
        {{"thud.mp3"}, "thud.mp3", "thud.mp3"},
        {{"Pause.ogg"}, "Pause.aac", "Pause.ogg"},
        {{"bleep.wav"}, "bleep.wav", "bleep.wav"},
        {{"bleep.ogg", "bleep.wav"}, "bleep.wav", "bleep.ogg"},
        {{"4.m4a"}, "4.m4a", "4.m4a"},
        {{"other.ogg"}, "thud.mp3", ""},
        {{}, "thud.mp3", ""},
    };
    int round = 0;
    for (const Case& c : cases) {
        // Each case gets its own numbered folder, so files from one case cannot satisfy another.
        const auto folder = temporaryDirectory() / std::to_string(round++);
        for (const std::string& name : c.present) {
            test::writeText(folder / name, "sound");
        }
        const auto found = AudioFileResolver::resolve(folder / c.requested);
        if (c.expected.empty()) {
            // gtest builds the message only when the expectation fails, that is, only when found
            // has a value.
            EXPECT_FALSE(found) << c.requested << " found " << found->string();
        } else {
            EXPECT_EQ(found, folder / c.expected) << c.requested;
        }
    }
}

TEST_F(AudioFileResolverTest, TakesOnlyRegularFiles)
{
    const auto folder = temporaryDirectory() / "voices";
    // A directory named one.ogg is passed over, so the .wav is taken.
    std::filesystem::create_directories(folder / "one.ogg");
    test::writeText(folder / "one.wav", "sound");
    EXPECT_EQ(AudioFileResolver::resolve(folder / "one.mp3"), folder / "one.wav");

    EXPECT_FALSE(AudioFileResolver::resolve(folder));
    EXPECT_FALSE(AudioFileResolver::resolve(folder / ""));
    EXPECT_FALSE(AudioFileResolver::resolve(""));
}

} // namespace
} // namespace quorvane
