/*
 * Checks that the shared alert center queues shown alerts in order, and that taking them returns
 * all of them oldest first and empties the queue. The test first resets the center's shared state.
 */
#include <gtest/gtest.h>

#include "platform/foundation/AlertCenter.h"

namespace quorvane {
namespace {

TEST(AlertCenterTests, AlertsStayPendingUntilTakenInOrder)
{
    AlertCenter& center = AlertCenter::defaultCenter();
    center.resetForTesting();
    center.showAlert({"First", "one", {"OK"}});
    center.showAlert({"Second", "two", {"OK", "Cancel"}});
    ASSERT_EQ(center.pendingAlerts().size(), 2u);

    const auto taken = center.takePendingAlerts();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].title, "First");
    EXPECT_EQ(taken[1].buttons, (std::vector<std::string>{"OK", "Cancel"}));
    EXPECT_TRUE(center.pendingAlerts().empty());
}

} // namespace
} // namespace quorvane
