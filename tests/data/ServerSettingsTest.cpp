/*
 * Checks the shared ServerSettings instance. With no creator installed it gives neutral offline
 * answers and calls back at once on refresh. A creator installed in ServerSettingsFactory::slot is
 * called once to make the shared instance, and a creator that returns nothing leaves the offline
 * answers in place.
 */
#include "data/settings/ServerSettings.h"

#include <gtest/gtest.h>

#include "data/settings/ServerSettingsFactory.h"

namespace quorvane {
namespace {

class ServerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ServerSettings::resetSharedInstanceForTesting(); }
    void TearDown() override
    {
        // The creator and the shared instance are cleared after each test so the next one starts
        // offline.
        ServerSettingsFactory::slot.install(nullptr);
        ServerSettings::resetSharedInstanceForTesting();
    }
};

class ContainerSettings : public ServerSettings {
public:
    // Overrides one answer so the test can tell the factory's object from the offline one.
    bool isTapToContinueToBeIgnored() const override { return true; }
};

TEST_F(ServerSettingsTest, OfflineAnswersAreNeutral)
{
    const ServerSettings& settings = ServerSettings::sharedInstance();
    EXPECT_FALSE(settings.isHintsEnabled());
    EXPECT_FALSE(settings.isTapToContinueToBeIgnored());
    EXPECT_FALSE(settings.getShowSkillFilterOnLogin());
    EXPECT_EQ(settings.getContactUsTitle(), "");
    EXPECT_EQ(settings.getShareInfoForFB(), std::nullopt);
    // Only the length of the offline value is checked.
    EXPECT_EQ(settings.getShareByFBAppID().size(), 15u);
    EXPECT_EQ(settings.getConqueringThreshold(), 0);
    EXPECT_EQ(settings.emailScreenOption(), 1);
    EXPECT_TRUE(settings.showCrossPromotion());
    EXPECT_TRUE(settings.getLeaderBoardSuffixes().empty());
}

TEST_F(ServerSettingsTest, RefreshCallsBackBeforeReturning)
{
    bool called = false;
    // The callback runs before onSettingsRefreshed returns, so called is already true; nullptr is
    // then passed in its place.
    ServerSettings::sharedInstance().onSettingsRefreshed([&] { called = true; });
    EXPECT_TRUE(called);
    ServerSettings::sharedInstance().onSettingsRefreshed(nullptr);
}

TEST_F(ServerSettingsTest, TheFactoryIsAskedOnceForTheRegisteredClass)
{
    int made = 0;
    ServerSettingsFactory::slot.install([&made] {
        ++made;
        return std::make_unique<ContainerSettings>();
    });
    ServerSettings& first = ServerSettings::sharedInstance();
    // A second call returns the same object without asking the creator again, so made stays 1.
    EXPECT_EQ(&first, &ServerSettings::sharedInstance());
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(first.isTapToContinueToBeIgnored());
}

TEST_F(ServerSettingsTest, ACreatorThatMakesNothingFallsBackToOffline)
{
    // An empty unique_ptr from the creator leaves the offline answers in place.
    ServerSettingsFactory::slot.install([] { return std::unique_ptr<ServerSettings>(); });
    EXPECT_FALSE(ServerSettings::sharedInstance().isTapToContinueToBeIgnored());
}

} // namespace
} // namespace quorvane
