// The store's entry points are logged, since there is no store to open.
#include <gtest/gtest.h>

#include "platform/app/StoreReview.h"
#include "support/LogCapture.h"

namespace quorvane {
namespace {

TEST(StoreReviewTest, RequestsAreLoggedAndNoPageIsShownInside)
{
    test::LogCapture log;
    EXPECT_TRUE(StoreReview::canRequestReview());
    EXPECT_FALSE(StoreReview::canShowProductPage());
    StoreReview::requestReview();
    StoreReview::openWriteReviewPage("1234567");
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("review requested"), std::string::npos);
    EXPECT_NE(lines[1].find("\"1234567\""), std::string::npos);
}

} // namespace
} // namespace quorvane
