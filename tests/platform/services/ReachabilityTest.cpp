/*
 * Tests NetworkReachabilityManager with a probe the test controls, and tests
 * InterfaceReachabilityProbe's static classification of interface lists. SetProbe reads whatever
 * the fixture's network field holds at each poll, so setting that field and advancing test time by
 * kPollSeconds stands for the network changing between polls. The manager's first look runs on the
 * main queue, and after that only changes reach the callback, which the fixture records in
 * reports.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/services/InterfaceReachabilityProbe.h"
#include "platform/services/NetworkReachabilityManager.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

class SetProbe : public ReachabilityProbe {
public:
    // Keeps a pointer, not a copy, so later writes to the fixture's network field are seen at the
    // next poll; the field must outlive the probe.
    explicit SetProbe(NetworkReachabilityStatus* source) : source(source) {}
    NetworkReachabilityStatus currentStatus() override { return *source; }

private:
    NetworkReachabilityStatus* source;
};

class ReachabilityTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        manager = std::make_shared<NetworkReachabilityManager>(std::make_unique<SetProbe>(&network));
        // Every report is appended, so the vector holds the full sequence in order.
        manager->setReachabilityStatusChangeBlock(
            [this](NetworkReachabilityStatus status) { reports.push_back(status); });
    }

    NetworkReachabilityStatus network = NetworkReachabilityStatus::NotReachable;
    std::shared_ptr<NetworkReachabilityManager> manager;
    std::vector<NetworkReachabilityStatus> reports;
};

TEST_F(ReachabilityTest, ReportsTheFirstLookThenOnlyChanges)
{
    manager->startMonitoring();
    EXPECT_TRUE(reports.empty()) << "the first look runs on the main queue, not inside startMonitoring";
    runDueJobs();
    ASSERT_EQ(reports, std::vector{NetworkReachabilityStatus::NotReachable});
    EXPECT_FALSE(manager->isReachable());

    // Three polls of an unchanged network must add nothing to the single first report.
    advance(NetworkReachabilityManager::kPollSeconds * 3);
    EXPECT_EQ(reports.size(), 1u) << "an unchanged network is not reported again";

    network = NetworkReachabilityStatus::ReachableViaWiFi;
    // Each status lasts one poll, so both the change and the change back are reported.
    advance(NetworkReachabilityManager::kPollSeconds);
    network = NetworkReachabilityStatus::NotReachable;
    advance(NetworkReachabilityManager::kPollSeconds);
    EXPECT_EQ(reports,
              (std::vector{NetworkReachabilityStatus::NotReachable, NetworkReachabilityStatus::ReachableViaWiFi,
                           NetworkReachabilityStatus::NotReachable}));
}

TEST_F(ReachabilityTest, StoppingEndsThePollingAndARestartDoesNotDoubleIt)
{
    manager->startMonitoring();
    // A second start must not add a second poll loop or a second first look.
    manager->startMonitoring();
    runDueJobs();
    EXPECT_EQ(reports.size(), 1u);

    manager->stopMonitoring();
    network = NetworkReachabilityStatus::ReachableViaWWAN;
    // Five polls after stop, with the network changed, must still add no report.
    advance(NetworkReachabilityManager::kPollSeconds * 5);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_FALSE(manager->isMonitoring());
}

TEST(InterfaceReachabilityProbeTest, ClassifiesInterfaces)
{
    using Interface = InterfaceReachabilityProbe::Interface;
    struct Case {
        std::vector<Interface> interfaces;
        NetworkReachabilityStatus expected;
    };
    // The empty list and lo alone are not reachable, eth0 counts as WiFi, and when wwan0 and wlan0
    // are both listed, WiFi wins.
    const std::vector<Case> cases{
        {{}, NetworkReachabilityStatus::NotReachable},
        {{{"lo", true}}, NetworkReachabilityStatus::NotReachable},
        {{{"lo", true}, {"eth0", false}}, NetworkReachabilityStatus::ReachableViaWiFi},
        {{{"lo", true}, {"wwan0", false}}, NetworkReachabilityStatus::ReachableViaWWAN},
        {{{"wwan0", false}, {"wlan0", false}}, NetworkReachabilityStatus::ReachableViaWiFi},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InterfaceReachabilityProbe::statusFor(c.interfaces), c.expected);
    }
}

} // namespace
} // namespace quorvane
