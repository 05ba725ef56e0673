/*
 * Checks that the silent back end reads each sound file's playing time from the file itself.
 * Written WAV files of 1.2 s and 0.05 s and the chime fixture report their lengths. A RIFF header
 * with no sound, plain text, an empty file and a missing path each report no value.
 */
#include "platform/audio/SilentAudioBackend.h"

#include "support/SoundFiles.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

class SilentAudioBackendTest : public TestEnvironment {};

TEST_F(SilentAudioBackendTest, KnowsHowLongEachFilePlays)
{
    SilentAudioBackend backend;
    const auto folder = temporaryDirectory();
    EXPECT_DOUBLE_EQ(*backend.durationOf(test::writeWav(folder / "long.wav", 1.2)), 1.2);
    EXPECT_DOUBLE_EQ(*backend.durationOf(test::writeWav(folder / "short.wav", 0.05)), 0.05);
    EXPECT_NEAR(*backend.durationOf(test::chimeFixture()), test::kChimeSeconds, 1e-9);

    EXPECT_FALSE(backend.durationOf(test::writeText(folder / "broken.wav", "RIFF but no sound")));
    EXPECT_FALSE(backend.durationOf(test::writeText(folder / "text.wav", "not a sound")));
    EXPECT_FALSE(backend.durationOf(test::writeText(folder / "empty.ogg", "")));
    EXPECT_FALSE(backend.durationOf(folder / "missing.wav"));
}

} // namespace
} // namespace quorvane
