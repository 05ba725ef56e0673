// The store's entry points are logged, since there is no store to open; a
// store page the parent asked for says so in an alert.
#include <gtest/gtest.h>

#include "platform/app/StoreReview.h"
#include "platform/foundation/AlertCenter.h"
#include "support/LogCapture.h"

namespace quorvane {
namespace {

TEST(StoreReviewTest, RequestsAreLoggedAndNoPageIsShownInside)
{
    // LogCapture gathers the lines written while it lives, so the size check pins these three
    // calls to exactly three lines.
    test::LogCapture log;
    EXPECT_TRUE(StoreReview::canRequestReview());
    EXPECT_FALSE(StoreReview::canShowProductPage());
    StoreReview::requestReview();
    StoreReview::openWriteReviewPage("1234567");
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("review requested"), std::string::npos);
    EXPECT_NE(lines[1].find("\"1234567\""), std::string::npos);
    // The third line comes from the alert raised by openWriteReviewPage; takePendingAlerts below
    // clears it so it does not carry into the next test.
    EXPECT_NE(lines[2].find("Alert \"No App Store\""), std::string::npos);
    AlertCenter::defaultCenter().takePendingAlerts();
}

TEST(StoreReviewTest, AStorePageTheParentAskedForSaysThereIsNoStoreAndTheReviewSheetShowsNothing)
{
    AlertCenter& alerts = AlertCenter::defaultCenter();
    // Alerts left by earlier code are drained first, so the counts below see only this test's
    // alerts.
    alerts.takePendingAlerts();
    StoreReview::requestReview();
    EXPECT_TRUE(alerts.takePendingAlerts().empty()) << "the store decides whether its sheet shows";
    // Both store-page entry points take the same id and must each raise exactly one alert;
    // draining after each call keeps the counts per call.
    for (const auto open : {&StoreReview::openWriteReviewPage, &StoreReview::openStorePage}) {
        open("1234567");
        const auto shown = alerts.takePendingAlerts();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "No App Store");
        EXPECT_NE(shown[0].message.find("no app store on this computer"), std::string::npos) << shown[0].message;
        EXPECT_EQ(shown[0].buttons, std::vector<std::string>{"OK"});
    }
}

} // namespace
} // namespace quorvane
