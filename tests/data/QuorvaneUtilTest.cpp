/*
 * Drives the shared QuorvaneUtil instance through hint settings, number formatting,
 * device-dependent sizes, splitting and trimming text, animation sequences, guarded callbacks,
 * grid copies, paths and the time-zone check. The hint value comes from the learner's session
 * choice when one is stored. Otherwise it comes from the ServerSettings built by whichever factory
 * is installed, and each such answer and each toggle is reported to the installed analytics sink.
 * The fixture installs a recording sink and resets the shared settings before each test.
 * Afterwards it clears both slots and restores the device profile and device-info sources, since
 * all of these are process-wide.
 */
#include "data/util/QuorvaneUtil.h"

#include <cmath>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "data/settings/ServerSettings.h"
#include "data/settings/ServerSettingsFactory.h"
#include "data/settings/Session.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/FileLocations.h"
#include "support/RecordingAnalyticsSink.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

// Remote settings that answer hints on. They are installed through ServerSettingsFactory, so the
// next shared ServerSettings is one of these.
class HintsOnSettings : public ServerSettings {
public:
    bool isHintsEnabled() const override { return true; }
};

class QuorvaneUtilTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        AnalyticsSink::slot.install(sink);
        // Drops any settings instance made by an earlier test, so the factory this test installs
        // is the one consulted.
        ServerSettings::resetSharedInstanceForTesting();
    }
    void TearDown() override
    {
        AnalyticsSink::slot.install(nullptr);
        ServerSettingsFactory::slot.install(nullptr);
        ServerSettings::resetSharedInstanceForTesting();
        DeviceProfile::setCurrent(DeviceProfile::tablet());
        DeviceInfo::resetSources();
        TestEnvironment::TearDown();
    }

    QuorvaneUtil& util() { return QuorvaneUtil::getSharedInstance(); }

    // The sink keeps events in arrival order, and the tests compare the whole list.
    std::shared_ptr<RecordingAnalyticsSink> sink = std::make_shared<RecordingAnalyticsSink>();
};

using Event = RecordingAnalyticsSink::Event;

TEST_F(QuorvaneUtilTest, HintsFollowTheOfflineSettingAndReportIt)
{
    // With no factory installed, the offline settings give hints off. This is reported once as
    // HintsDisabled with no value.
    EXPECT_FALSE(util().isHintsEnabled());
    EXPECT_EQ(sink->events, (std::vector<Event>{{"Setup", "HintsDisabled", std::nullopt}}));
}

TEST_F(QuorvaneUtilTest, HintsFollowTheRemoteSettingWhenTheLearnerNeverChose)
{
    ServerSettingsFactory::slot.install([] { return std::make_unique<HintsOnSettings>(); });
    EXPECT_TRUE(util().isHintsEnabled());
    // Every answer taken from settings is reported, so two calls give two identical events.
    EXPECT_TRUE(util().isHintsEnabled());
    EXPECT_EQ(sink->events,
              (std::vector<Event>{{"Setup", "HintsEnabled", std::nullopt}, {"Setup", "HintsEnabled", std::nullopt}}));
}

TEST_F(QuorvaneUtilTest, TheLearnersChoiceWinsWithoutReporting)
{
    ServerSettingsFactory::slot.install([] { return std::make_unique<HintsOnSettings>(); });
    // A stored session choice overrides the settings and is not reported.
    Session::getSharedInstance().setHintsEnabled(false);
    EXPECT_FALSE(util().isHintsEnabled());
    EXPECT_TRUE(sink->events.empty());
}

TEST_F(QuorvaneUtilTest, TogglingStoresTheOppositeAndReportsIt)
{
    util().toggleHintsEnabled(); // offline setting: off, so on now
    EXPECT_TRUE(Session::getSharedInstance().isHintsSettingUpdated());
    EXPECT_TRUE(Session::getSharedInstance().isHintsEnabled());
    util().toggleHintsEnabled();
    EXPECT_FALSE(Session::getSharedInstance().isHintsEnabled());
    // The first toggle reads the current value from settings, which reports HintsDisabled, then
    // stores the opposite and reports "1". The second toggle reads the stored choice without a
    // report and logs "0".
    EXPECT_EQ(sink->events,
              (std::vector<Event>{{"Setup", "HintsDisabled", std::nullopt},
                                  {"Setup", "HintsToggled", "1"},
                                  {"Setup", "HintsToggled", "0"}}));
}

TEST_F(QuorvaneUtilTest, FormatsNumbersRoundingAwayFromZeroToTwoPlaces)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {2.121, "2.13"},
        {-2.121, "-2.13"},
        {2.125, "2.13"},
        {-1.001, "-1.01"},
        {0.1 + 0.2, "0.3"},
        {2.12, "2.12"},
        {1.005, "1.01"},
        {2.5, "2.5"},
        {3, "3"},
        {87.5, "87.5"},
        {66.666, "66.67"},
        {99.999, "100"},
        {-0.001, "-0.01"},
        {0.0, "0"},
        {1e-300, "0.01"},
        {1234567.891, "1234567.9"},
        {1e20, "100000000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util().formattedDoubleString(c.value), c.text) << c.value;
        // The numeric form is compared with the parsed text, so both forms round alike. NaN passes
        // through.
        EXPECT_DOUBLE_EQ(util().formattedDouble(c.value), std::stod(c.text)) << c.value;
    }
    EXPECT_TRUE(std::isnan(util().formattedDouble(NAN)));
}

// The screen unit is 96 on a tablet and 48 on phones at scale 1 or 2, but 57 at scale 3. Pixel
// sizes truncate unit × units toward zero: 96 × 0.3 = 28.8 gives 28. The expected font sizes bring
// an odd result to the even value nearer zero, so 57 gives 56 and -15 gives -14.
TEST_F(QuorvaneUtilTest, UnitsAndFontSizesFollowTheDevice)
{
    struct Case {
        DeviceProfile device;
        int unit;
        double units;
        int fontSize;
        int pixels;
        double outline;
    };
    const Case cases[] = {
        {DeviceProfile::tablet(), 96, 0.4, 38, 38, 1.0},         {DeviceProfile::tablet(), 96, 0.3, 28, 28, 1.0},
        {DeviceProfile::tablet(), 96, 1.0, 96, 96, 1.0},         {DeviceProfile::phone(2.0), 48, 0.25, 12, 12, 0.5},
        {DeviceProfile::phone(2.0), 48, 0.3, 14, 14, 0.5},       {DeviceProfile::phone(3.0), 57, 1.0, 56, 57, 0.5},
        {DeviceProfile::phone(1.0), 48, -0.3125, -14, -15, 0.5},
    };
    for (const auto& c : cases) {
        DeviceProfile::setCurrent(c.device);
        EXPECT_EQ(util().isIpad(), c.device.isTablet());
        EXPECT_EQ(util()._screenUnit(), c.unit);
        EXPECT_EQ(util().unitToFontSize(c.units), c.fontSize) << c.unit << " x " << c.units;
        EXPECT_EQ(util().unitToPixelSize(c.units), c.pixels) << c.unit << " x " << c.units;
        // The outline factor is 1.0 on tablets and 0.5 on phones.
        EXPECT_DOUBLE_EQ(util().getOutlineMultiplicationFactor(), c.outline);
    }
    // A product far beyond int range gives font size 0.
    EXPECT_EQ(util().unitToFontSize(1e300), 0);
}

// The prefix is the text before the first digit, and the number is only the first run of digits,
// so "Level 3 of 12" gives 3. Text without digits gives the whole text and 0. A run past the long
// long range saturates at its maximum.
TEST_F(QuorvaneUtilTest, SplitsTextAndNumber)
{
    struct Case {
        const char* text;
        const char* prefix;
        long long number;
    };
    const Case cases[] = {
        {"Add within 10", "Add within ", 10},
        {"no digits", "no digits", 0},
        {"Level 3 of 12", "Level ", 3},
        {"7 up", "", 7},
        {"", "", 0},
        {"big 99999999999999999999999", "big ", 9223372036854775807LL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util().splitStringIntoTextAndNumber(c.text), std::make_pair(std::string(c.prefix), c.number));
        EXPECT_EQ(util().extractStringFrom(c.text), c.prefix);
        EXPECT_EQ(util().extractNumberFrom(c.text), c.number);
    }
}

// Length counts characters, not UTF-8 bytes, so "Größenvergleich" trimmed to 8 keeps five
// characters plus "...". Longer text keeps length - 3 characters and the ellipsis. Below 3 the
// text is cut without an ellipsis ("ab"), and zero or negative lengths give "".
TEST_F(QuorvaneUtilTest, TrimsLongTextWithAnEllipsis)
{
    struct Case {
        const char* text;
        int length;
        const char* result;
    };
    const Case cases[] = {
        {"Multiplying!", 10, "Multipl..."},
        {"Subtracted", 10, "Subtracted"},
        {"Größenvergleich", 8, "Größe..."},
        {"abcdef", 3, "..."},
        {"abcdef", 2, "ab"},
        {"abcdef", 0, ""},
        {"abcdef", -4, ""},
        {"", -1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util().trim(c.text, c.length), c.result) << c.text << " to " << c.length;
    }
}

TEST_F(QuorvaneUtilTest, ShakeEndsWhereItStartedAndInflateKeepsTheScale)
{
    // For 2.4 the seven rotations cancel out, so the node ends at its starting angle. Their
    // durations add to 1.2.
    const auto shake = util().buildShakeSequence(2.4);
    ASSERT_EQ(shake.steps.size(), 7u);
    double angle = 0;
    for (const auto& step : shake.steps) {
        EXPECT_EQ(step.kind, ActionDescription::Kind::RotateBy);
        angle += step.amount;
    }
    EXPECT_DOUBLE_EQ(angle, 0.0);
    EXPECT_DOUBLE_EQ(shake.steps[0].duration, 0.1);
    EXPECT_DOUBLE_EQ(shake.steps[1].duration, 0.2);
    EXPECT_NEAR(shake.totalDuration(), 1.2, 1e-12);

    // The first and last scale steps are reciprocal, so the scale returns to where it began. The
    // middle step is itself a seven-step sequence, and the whole lasts the 2.0 requested.
    const auto inflate = util().buildInflateDeflateSequence(2.0);
    ASSERT_EQ(inflate.steps.size(), 3u);
    EXPECT_DOUBLE_EQ(inflate.steps[0].amount * inflate.steps[2].amount, 1.0);
    EXPECT_DOUBLE_EQ(inflate.steps[0].duration, 0.5);
    EXPECT_EQ(inflate.steps[1].steps.size(), 7u);
    EXPECT_NEAR(inflate.totalDuration(), 2.0, 1e-12);
}

// Calls go through a raw pointer, a weak pointer with forwarded arguments, a null pointer and an
// empty std::function. Only the first two reach the target, and take adds 2 + 3 to total.
TEST_F(QuorvaneUtilTest, CallsBackOnlyALiveTarget)
{
    struct Target {
        void ping() { ++calls; }
        void take(int a, const std::string& b) { total += a + static_cast<int>(b.size()); }
        int calls = 0;
        int total = 0;
    };
    auto target = std::make_shared<Target>();
    std::weak_ptr<Target> weak = target;
    util().executeFunctionFor(target.get(), &Target::ping);
    util().executeFunctionFor(weak, &Target::take, 2, std::string("abc"));
    util().executeFunctionFor(static_cast<Target*>(nullptr), &Target::ping);
    util().executeFunctionFor(std::function<void()>{});
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(target->total, 5);
    target.reset();
    // The weak pointer has expired here, so the call must return without touching the target.
    util().executeFunctionFor(weak, &Target::ping); // gone: nothing happens
}

TEST_F(QuorvaneUtilTest, CopiesTheWholeGrid)
{
    GridCellInfoGrid source;
    GridCellInfoGrid destination;
    source[5][3].num1 = 7;
    source[5][3].op = '+';
    std::strcpy(source[5][3].skillCode, "ADD_10");
    source[0][5].isCorrect = 1;
    util().copyGrid(source, destination);
    // The grids are compared byte for byte, so every field of every cell must be copied.
    EXPECT_EQ(std::memcmp(&source, &destination, sizeof source), 0);
    // Pins the byte offset of cell [5][3], so any change to the cell layout or row length fails
    // here.
    EXPECT_EQ(reinterpret_cast<const char*>(&destination[5][3]) - reinterpret_cast<const char*>(&destination), 3168);
    // An untouched cell keeps its default op 'Z' through the copy.
    EXPECT_EQ(destination[1][1].op, 'Z');
}

TEST_F(QuorvaneUtilTest, PathsAndSuffixes)
{
    const auto documents = FileLocations::documentsDirectory().string();
    // The path form is appended unchanged, space included. The URL form percent-encodes the space.
    EXPECT_EQ(util().getDocumentsDirectoryPathFor("/image/a b.png"), documents + "/image/a b.png");
    EXPECT_TRUE(util().getDocumentsDirectoryURLFor("/a b.png").starts_with("file:///"));
    EXPECT_TRUE(util().getDocumentsDirectoryURLFor("/a b.png").ends_with("/a%20b.png"));
    // The suffixed file name comes from the absolute path and the folders from the relative one,
    // and .webp becomes .png.
    EXPECT_EQ(util().convertRelativeWebpToPngPath("Assets/image/home/bg.webp",
                                                  "/opt/bundle/Assets/image/home/bg-ipadhd.webp"),
              "/Assets/image/home/bg-ipadhd.png");
    // "default" maps to no suffix and each other name gets a leading dash. An empty list still
    // yields the empty suffix.
    EXPECT_EQ(util().getValidAllSuffixes({"ipadhd", "ipad", "hd", "default"}),
              (std::vector<std::string>{"-ipadhd", "-ipad", "-hd", ""}));
    EXPECT_EQ(util().getValidAllSuffixes({}), (std::vector<std::string>{""}));
    EXPECT_EQ(util().getAppName(), "Numblewick");
}

// Only the Europe/London and GB zone names count; Dublin and UTC do not.
TEST_F(QuorvaneUtilTest, BritainIsTheLondonZoneOnly)
{
    for (const auto& [zone, expected] : {std::pair{"Europe/London", true}, std::pair{"GB", true},
                                         std::pair{"Europe/Dublin", false}, std::pair{"UTC", false}}) {
        DeviceInfo::Sources sources;
        sources.timeZoneName = zone;
        DeviceInfo::setSources(sources);
        EXPECT_EQ(util().isGB(), expected) << zone;
    }
}

} // namespace
} // namespace quorvane
