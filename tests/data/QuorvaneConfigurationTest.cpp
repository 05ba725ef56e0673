/*
 * Tests for QuorvaneConfiguration and SysHelper, which keep their values in the standard
 * UserDefaults. resetStandardForTesting drops the in-memory defaults so that the next read comes
 * from the file, as it would in a new process. The device profile is process-wide, so TearDown
 * puts the tablet profile back.
 */
#include "data/settings/QuorvaneConfiguration.h"

#include <gtest/gtest.h>

#include "data/settings/SysHelper.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

class QuorvaneConfigurationTest : public TestEnvironment {
protected:
    // Resetting to the tablet profile stops the phone profile set by the grid-size test from
    // leaking into later tests.
    void TearDown() override
    {
        DeviceProfile::setCurrent(DeviceProfile::tablet());
        TestEnvironment::TearDown();
    }

    QuorvaneConfiguration& configuration() { return QuorvaneConfiguration::getSharedInstance(); }
    UserDefaults& defaults() { return UserDefaults::standardUserDefaults(); }
};

TEST_F(QuorvaneConfigurationTest, TuningDefaultsAreWrittenBackOnFirstReadAndSurviveARestart)
{
    // read points to a getter that returns int. scoreToSize returns a float, so its row has a null
    // pointer and is checked on its own.
    struct Case {
        const char* key;
        int (QuorvaneConfiguration::*read)();
        int expected;
    };
    const Case cases[] = {
        {"_game_time_", &QuorvaneConfiguration::gameTime, 71},
        {"_score_multiplier_", &QuorvaneConfiguration::scoreMultiplier, 25},
        {"_ruveduz_move_every_", &QuorvaneConfiguration::ruveduzMoveEvery, 2},
        {"_last_few_seconds_", &QuorvaneConfiguration::lastFewSeconds, 3},
        {"_max_lives_", &QuorvaneConfiguration::maxLives, 4},
        {"_score_to_size_", nullptr, 7},
    };
    for (const auto& c : cases) {
        // Each key must be absent before the first read, so the value seen is the built-in
        // default.
        EXPECT_FALSE(defaults().hasKey(c.key)) << c.key;
        if (c.read) {
            EXPECT_EQ((configuration().*c.read)(), c.expected) << c.key;
        } else {
            // The expectations show the stored integer is read as hundredths: 7 reads back as
            // 0.07.
            EXPECT_FLOAT_EQ(configuration().scoreToSize(), 0.07f);
        }
    }
    // Written through at once: a new process reads them from the file.
    UserDefaults::resetStandardForTesting();
    // These integers come from the file after the reset, which shows that the first reads wrote
    // the defaults through.
    for (const auto& c : cases) {
        EXPECT_EQ(defaults().integerForKey(c.key), c.expected) << c.key;
    }
}

TEST_F(QuorvaneConfigurationTest, SettersOverrideTheDefaults)
{
    configuration().setScoreMultiplier(30);
    configuration().setScoreToSize(12.9);
    configuration().setGameTime(90);
    // Resetting between the setters and the reads makes the values come from the file, not from
    // memory.
    UserDefaults::resetStandardForTesting();

    EXPECT_EQ(configuration().scoreMultiplier(), 30);
    // The 12.9 passed to the setter reads back as 0.12.
    EXPECT_FLOAT_EQ(configuration().scoreToSize(), 0.12f);
    EXPECT_EQ(configuration().gameTime(), 90);
    // The wait time was never set, so it still gives its default.
    EXPECT_EQ(configuration().ruveduzWaitTime(), 5);
}

// "9 seconds" reads as its leading 9, and text with no leading digits reads as 0.
TEST_F(QuorvaneConfigurationTest, ATuningValueStoredAsTextReadsItsLeadingInteger)
{
    defaults().setString("_last_few_seconds_", "9 seconds");
    defaults().setString("_max_lives_", "many");
    EXPECT_EQ(configuration().lastFewSeconds(), 9);
    EXPECT_EQ(configuration().maxLives(), 0);
}

TEST_F(QuorvaneConfigurationTest, GridSizeFollowsTheDevice)
{
    DeviceProfile::setCurrent(DeviceProfile::tablet());
    EXPECT_EQ(configuration().gridSize(), 6);
    DeviceProfile::setCurrent(DeviceProfile::phone());
    EXPECT_EQ(configuration().gridSize(), 4);
}

// The property list has whitespace between a key and its value, an escaped ampersand, and a
// non-string entry that is ignored. Each path is joined onto the API base, and the student login
// is lowercased, so "MaYa" becomes "maya".
TEST_F(QuorvaneConfigurationTest, ServiceAddressesComeFromThePropertyList)
{
    const auto bundle = temporaryDirectory() / "bundle";
    ASSERT_TRUE(FileLocations::writeFileAtomically(bundle / "quorvane.plist", R"(<?xml version="1.0"?>
<plist version="1.0"><dict>
  <key>api_prod</key> <string>https://api.example.org</string>
  <key>logs_url</key><string>/logs</string>
  <key>student_info_url</key><string>/students?a=1&amp;login=</string>
  <key>login_url</key><string>/login</string>
  <key>ignored</key><integer>3</integer>
</dict></plist>)"));
    FileLocations::setBundleRoot(bundle);

    EXPECT_EQ(configuration().getApiUrl(), "https://api.example.org");
    EXPECT_EQ(configuration().postLogsUrl(), "https://api.example.org/logs");
    EXPECT_EQ(configuration().getLoginUrl(), "https://api.example.org/login");
    EXPECT_EQ(configuration().getStudentInformationUrl("MaYa"), "https://api.example.org/students?a=1&login=maya");
}

// An unset switch reads as on. A stored "no" reads as off. A value typed as capital "YES" also
// reads as off, and only what setAudioEnabled(true) writes reads as on again.
TEST_F(QuorvaneConfigurationTest, AudioSwitchesAreOnUntilSwitchedOff)
{
    EXPECT_TRUE(SysHelper::isAudioEnabled("music"));
    SysHelper::setAudioEnabled("music", false);
    EXPECT_EQ(defaults().stringForKey("audio_music_status"), "no");
    EXPECT_FALSE(SysHelper::isAudioEnabled("music"));
    EXPECT_TRUE(SysHelper::isAudioEnabled("sound"));

    defaults().setString("audio_sound_status", "YES");
    EXPECT_FALSE(SysHelper::isAudioEnabled("sound"));
    SysHelper::setAudioEnabled("sound", true);
    UserDefaults::resetStandardForTesting();
    EXPECT_TRUE(SysHelper::isAudioEnabled("sound"));
    EXPECT_FALSE(SysHelper::isAudioEnabled("music"));
}

// A missing profile integer reads as 0. A negative value is kept as the text "-3" and survives a
// reset.
TEST_F(QuorvaneConfigurationTest, ProfileIntegersAreStoredAsDecimalText)
{
    EXPECT_EQ(SysHelper::getIntProfileValue("level"), 0);
    SysHelper::setIntProfileValue("level", -3);
    EXPECT_EQ(defaults().stringForKey("level"), "-3");
    UserDefaults::resetStandardForTesting();
    EXPECT_EQ(SysHelper::getIntProfileValue("level"), -3);
}

// The counter in the temporary name moves from 0 to 1 once a file with the first name exists.
TEST_F(QuorvaneConfigurationTest, TemporaryNamesSkipExistingFiles)
{
    const auto first = SysHelper::composeTmpFileName("report.pdf");
    EXPECT_EQ(first, (FileLocations::documentsDirectory() / "~Quorvane0-report.pdf").string());
    ASSERT_TRUE(FileLocations::writeFileAtomically(first, "x"));
    EXPECT_EQ(SysHelper::composeTmpFileName("report.pdf"),
              (FileLocations::documentsDirectory() / "~Quorvane1-report.pdf").string());
}

TEST_F(QuorvaneConfigurationTest, ActivityCounterLivesInTheProcess)
{
    SysHelper::setTotalActivities(4);
    EXPECT_EQ(SysHelper::totalActivities(), 4);
    SysHelper::setTotalActivities(0);
    EXPECT_TRUE(SysHelper::hd());
}

} // namespace
} // namespace quorvane
