/*
 * Checks the region, device and app facts the util functions report. Each test feeds DeviceInfo a
 * set of Sources instead of the machine's own. The util layer keeps its answers for the process,
 * so the fixture clears that cache around every test and after each change of sources made through
 * useSources. DeviceInfo's own readers are called straight after setSources, with no reset.
 */
#include "data/util/DeviceRegionUtil.h"

#include <gtest/gtest.h>

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Pasteboard.h"
#include "support/RecordingAnalyticsSink.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

class DeviceRegionUtilTest : public TestEnvironment {
protected:
    // The cache is cleared before each test as well, so a value cached by an earlier test in the
    // same process cannot leak in.
    void SetUp() override
    {
        TestEnvironment::SetUp();
        util::resetCachesForTesting();
    }
    void TearDown() override
    {
        // Sources, caches and the analytics sink go back to their defaults before the environment
        // is torn down.
        DeviceInfo::resetSources();
        util::resetCachesForTesting();
        AnalyticsSink::slot.install(nullptr);
        TestEnvironment::TearDown();
    }

    // Resetting the cache here matters: without it, util functions keep answering from the
    // previous sources.
    void useSources(const DeviceInfo::Sources& sources)
    {
        DeviceInfo::setSources(sources);
        util::resetCachesForTesting();
    }
    // If the write fails, the test is marked failed, but the path is still returned.
    std::filesystem::path write(const std::string& name, const std::string& text)
    {
        const auto path = temporaryDirectory() / name;
        EXPECT_TRUE(FileLocations::writeFileAtomically(path, text));
        return path;
    }
};

TEST_F(DeviceRegionUtilTest, CountryTagComesFromTheTimeZone)
{
    struct Case {
        const char* zone;
        const char* tag;
        bool india;
    };
    // Both spellings of the Indian zone give IN. A zone with no mapping is reported as its own
    // name, so Europe/Paris stays Europe/Paris and isIndia is false.
    const Case cases[] = {{"Asia/Calcutta", "IN", true},
                          {"Asia/Kolkata", "IN", true},
                          {"Europe/London", "GB", false},
                          {"Europe/Paris", "Europe/Paris", false}};
    for (const auto& c : cases) {
        DeviceInfo::Sources sources;
        sources.timeZoneName = c.zone;
        useSources(sources);
        EXPECT_EQ(util::getCountryCode(), c.tag);
        EXPECT_EQ(util::isIndia(), c.india) << c.zone;
    }
}

TEST_F(DeviceRegionUtilTest, CountryTagIsKeptForTheProcess)
{
    DeviceInfo::Sources sources;
    sources.timeZoneName = "Asia/Kolkata";
    useSources(sources);
    EXPECT_TRUE(util::isIndia());
    // This calls setSources alone, with no cache reset, so the tag cached from Asia/Kolkata still
    // answers.
    sources.timeZoneName = "Europe/Paris";
    DeviceInfo::setSources(sources);
    EXPECT_TRUE(util::isIndia());
}

TEST_F(DeviceRegionUtilTest, TimeZoneNameSources)
{
    // The sources are tried in order. The variable wins, with its leading colon dropped. Next
    // comes the file's line without its newline, then the name taken from the link's target. UTC
    // is returned when none of the three gives a name.
    DeviceInfo::Sources sources;
    sources.timeZoneVariable = ":Asia/Kolkata";
    sources.timeZoneFile = write("timezone", "Europe/London\n");
    sources.localTimeLink = temporaryDirectory() / "localtime";
    std::filesystem::create_symlink("/usr/share/zoneinfo/posix/Europe/Paris", sources.localTimeLink);
    DeviceInfo::setSources(sources);
    EXPECT_EQ(DeviceInfo::localTimeZoneName(), "Asia/Kolkata");

    sources.timeZoneVariable = "";
    DeviceInfo::setSources(sources);
    EXPECT_EQ(DeviceInfo::localTimeZoneName(), "Europe/London");

    sources.timeZoneFile = temporaryDirectory() / "missing";
    DeviceInfo::setSources(sources);
    EXPECT_EQ(DeviceInfo::localTimeZoneName(), "Europe/Paris");

    sources.localTimeLink = temporaryDirectory() / "missing-link";
    DeviceInfo::setSources(sources);
    EXPECT_EQ(DeviceInfo::localTimeZoneName(), "UTC");
}

TEST_F(DeviceRegionUtilTest, SystemNameAndVersionComeFromOsRelease)
{
    DeviceInfo::Sources sources;
    // Comment lines are skipped, and both double and single quotes are stripped from values.
    sources.osReleaseFile = write("os-release", "# comment\nNAME=\"Debian GNU/Linux\"\nVERSION_ID='12'\nID=debian\n");
    DeviceInfo::setSources(sources);
    EXPECT_EQ(DeviceInfo::systemName(), "Debian GNU/Linux");
    EXPECT_EQ(DeviceInfo::systemVersion(), "12");
    EXPECT_FALSE(DeviceInfo::machineName().empty());
}

TEST_F(DeviceRegionUtilTest, ModelNamesFromTheMachineName)
{
    struct Case {
        const char* machine;
        const char* model;
    };
    // Two machine names share one model, and x86_64 maps to Simulator. Names with no entry, such
    // as iPhone99,9 and aarch64, come back unchanged as the model.
    const Case cases[] = {{"iPad2,4", "iPad 2 (WiFi)"},
                          {"iPad2,1", "iPad 2 (WiFi)"},
                          {"x86_64", "Simulator"},
                          {"iPhone99,9", "iPhone99,9"},
                          {"aarch64", "aarch64"}};
    for (const auto& c : cases) {
        DeviceInfo::Sources sources;
        sources.machineName = c.machine;
        useSources(sources);
        EXPECT_EQ(util::getMachineName(), c.machine);
        EXPECT_EQ(util::getDeviceModelName(), c.model);
    }
}

TEST_F(DeviceRegionUtilTest, DeviceInfoTextGoesToTheGeneralPasteboard)
{
    DeviceInfo::Sources sources;
    sources.machineName = "x86_64";
    sources.systemName = "Debian GNU/Linux";
    sources.systemVersion = "12";
    sources.appInfo = DeviceInfo::AppInfo{"com.quorvane.game", "10.3", "10.3.0"};
    useSources(sources);

    // This is the exact expected text, with Model:Simulator derived from x86_64. The same string
    // must also be on the general pasteboard as UTF-8 plain text.
    const std::string expected = "AppName: Numblewick \nVersion: 10.3 \nBuild: 10.3.0 \nOS: Debian GNU/Linux\n"
                                 "OS Version: 12\nModel:Simulator\n";
    EXPECT_EQ(util::copyDeviceInfo(), expected);
    const auto pasted = Pasteboard::generalPasteboard()->dataForPasteboardType("public.utf8-plain-text");
    EXPECT_EQ(pasted, expected);
}

TEST_F(DeviceRegionUtilTest, BundleIdentifierAndFreeEditions)
{
    // With no sources set, the built-in app info answers, and its identifier matches none of the
    // five sibling free editions.
    EXPECT_EQ(util::getBundleIdentifier(), "com.quorvane.game");
    EXPECT_EQ(DeviceInfo::builtInAppInfo().shortVersion, "10.3");
    EXPECT_FALSE(util::isSiblingFreeEdition1() || util::isSiblingFreeEdition2() || util::isSiblingFreeEdition3()
                 || util::isSiblingFreeEdition4() || util::isSiblingFreeEdition5());

    DeviceInfo::Sources sources;
    sources.appInfo = DeviceInfo::AppInfo{"com.quorvane.game.free.division", "10.3", "1"};
    useSources(sources);
    EXPECT_TRUE(util::isSiblingFreeEdition4());
    EXPECT_FALSE(util::isSiblingFreeEdition3());
}

TEST_F(DeviceRegionUtilTest, ReachabilityIsTheAnalyticsFacadesAnswer)
{
    // No sink is installed yet, so the network reads as unreachable until a recording sink that
    // says reachable is installed.
    EXPECT_FALSE(util::isNetworkReachable());
    auto sink = std::make_shared<RecordingAnalyticsSink>();
    sink->reachable = true;
    AnalyticsSink::slot.install(sink);
    EXPECT_TRUE(util::isNetworkReachable());
}

TEST_F(DeviceRegionUtilTest, DeviceOptionNamesAProfile)
{
    EXPECT_TRUE(DeviceInfo::profileForDeviceOption("tablet")->isTablet());
    EXPECT_TRUE(DeviceInfo::profileForDeviceOption("phone")->isPhone());
    // Option names are matched case-sensitively, so Phone names no profile.
    EXPECT_FALSE(DeviceInfo::profileForDeviceOption("Phone").has_value());
}

} // namespace
} // namespace quorvane
