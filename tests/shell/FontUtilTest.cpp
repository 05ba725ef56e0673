/*
 * Checks the font helpers against the current device profile, which the tests switch globally with
 * DeviceProfile::setCurrent before reading values. Size presets are compared per device in one
 * table. The scaled size is checked for the starting profile and for a phone. Every named game
 * font must resolve to an existing file that the font cache also resolves and can load. An unknown
 * family falls back to the bundled DejaVu Sans and is logged only once.
 */
#include "shell/media/FontUtil.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellTest.h"
#include "platform/engine/FontCache.h"
#include "platform/foundation/DeviceProfile.h"
#include "support/LogCapture.h"

namespace quorvane {
namespace {

class FontUtilTest : public ShellTest {};

TEST_F(FontUtilTest, SizePresetsFollowTheScreenUnitOfEachDevice)
{
    struct Case {
        const char* device;
        DeviceProfile profile;
        // Expected results for one profile: the six font sizes, then the button size in pixels.
        int larger, large, medium, small, candy, map, buttonPixels;
    };
    // Truncated, then made even: 96 x 0.6 = 57.6 gives 56, 57 x 0.21 = 11.97 gives 10.
    const std::vector<Case> cases{
        {"tablet", DeviceProfile::tablet(), 56, 38, 30, 24, 20, 18, 57},
        {"phone, scale 3", DeviceProfile::phone(3.0), 34, 22, 16, 14, 10, 10, 34},
        {"phone, scale 2", DeviceProfile::phone(2.0), 28, 18, 14, 12, 10, 8, 28},
    };
    for (const Case& c : cases) {
        // Each size is read after the profile switch, so every value below reflects this case's
        // device only.
        DeviceProfile::setCurrent(c.profile);
        EXPECT_EQ(FontUtil::largerFontSize(), c.larger) << c.device;
        EXPECT_EQ(FontUtil::largeFontSize(), c.large) << c.device;
        EXPECT_EQ(FontUtil::mediumFontSize(), c.medium) << c.device;
        EXPECT_EQ(FontUtil::smallFontSize(), c.small) << c.device;
        EXPECT_EQ(FontUtil::candyFontSize(), c.candy) << c.device;
        EXPECT_EQ(FontUtil::mapFontSize(), c.map) << c.device;
        EXPECT_EQ(FontUtil::buttonSizePixels(), c.buttonPixels) << c.device;
    }
}

// A phone view is taken as 1136 points wide, so 30 becomes 30 x 1136 / 1024 = 33.28125.
TEST_F(FontUtilTest, EquivalentSizeScalesFromA1024PointWideView)
{
    // With the profile the fixture starts with, the size comes back unchanged.
    EXPECT_FLOAT_EQ(FontUtil::equivalentFontSizeForDevice(30.0f), 30.0f);
    DeviceProfile::setCurrent(DeviceProfile::phone());
    EXPECT_FLOAT_EQ(FontUtil::equivalentFontSizeForDevice(30.0f), 30.0f * 1136.0f / 1024.0f);
}

// Every helper that returns a font name is listed, so adding a font without shipping its file
// fails here.
TEST_F(FontUtilTest, EveryFontNameOfTheGameOpensAnInstalledFreeFont)
{
    const std::vector<std::string> names{FontUtil::headerFont(),
                                         FontUtil::headerFontMedium(),
                                         FontUtil::numberFont(),
                                         FontUtil::scoreFont(),
                                         FontUtil::timerFont(),
                                         FontUtil::storyFont(),
                                         FontUtil::buttonFont(),
                                         FontUtil::modeFont(),
                                         FontUtil::numericParentalGateFont(),
                                         FontUtil::latoRegularFont(),
                                         FontUtil::sysFont(),
                                         FontUtil::contentFont(),
                                         FontUtil::parentalGateFont(),
                                         FontUtil::appNameFont(),
                                         FontUtil::mapFont(),
                                         FontUtil::robotoCondensedLightItalic(),
                                         FontUtil::latoBoldFont(),
                                         FontUtil::ubuntuBoldItalic(),
                                         FontUtil::ebgAramondRegular()};
    for (const std::string& name : names) {
        const auto file = FontUtil::fontFileFor(name);
        ASSERT_TRUE(file.has_value()) << name;
        // The path must be an existing regular file, not just a name that happens to resolve.
        EXPECT_TRUE(std::filesystem::is_regular_file(*file)) << name << " -> " << file->string();
        // The cache must reach the same file as FontUtil, and getFont must return a font at size
        // 24, so the cache also loads it.
        EXPECT_EQ(FontCache::getSharedInstance().resolveFontPath(name), *file) << name;
        EXPECT_NE(FontCache::getSharedInstance().getFont(name, 24), nullptr) << name;
    }
    // A family with no mapping gives an empty optional rather than a fallback path.
    EXPECT_FALSE(FontUtil::fontFileFor("Comic Sans").has_value());
}

// freeFontFile is called three times with an unknown family; each call must still return the Bold
// DejaVu file.
TEST_F(FontUtilTest, AMissingFamilyFallsBackToDejaVuWithOneLogLine)
{
    test::LogCapture log;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto file = FontUtil::freeFontFile("Font Family Nobody Installed", "Bold");
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->filename().string(), "DejaVuSans-Bold.ttf");
    }
    const auto lines = log.lines();
    // Exactly one captured line across three calls: the warning is not repeated for a family
    // already reported.
    ASSERT_EQ(lines.size(), 1u);
    // The single line must name both the missing family and the family used instead.
    EXPECT_NE(lines.front().find("Font Family Nobody Installed"), std::string::npos);
    EXPECT_NE(lines.front().find("DejaVu Sans"), std::string::npos);
}

} // namespace
} // namespace quorvane
