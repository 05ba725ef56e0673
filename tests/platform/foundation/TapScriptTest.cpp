#include "platform/foundation/TapScript.h"

#include <fstream>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(TapScriptTest, CellsAndPointsAreReadInTimeOrderWithCommentsAndBlankLinesSkipped)
{
    const auto result = TapScript::parse("# a round\n\n 3.5 2 1\r\n1 pt 512.5 -4\n3.5\t0 5\n");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.taps.size(), 3U);
    EXPECT_EQ(result.taps[0].kind, ScriptedTap::Kind::Point);
    EXPECT_DOUBLE_EQ(result.taps[0].seconds, 1.0);
    EXPECT_DOUBLE_EQ(result.taps[0].first, 512.5);
    EXPECT_DOUBLE_EQ(result.taps[0].second, -4.0);
    // Same time: file order.
    EXPECT_EQ(result.taps[1].kind, ScriptedTap::Kind::Cell);
    EXPECT_DOUBLE_EQ(result.taps[1].first, 2.0);
    EXPECT_DOUBLE_EQ(result.taps[2].first, 0.0);
    EXPECT_DOUBLE_EQ(result.taps[2].second, 5.0);
    EXPECT_TRUE(TapScript::parse("").ok());
}

TEST(TapScriptTest, ABadLineIsRefusedWithItsNumber)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 2", "line 1: expected"},       {"1 2 3 4", "line 1: expected"},       {"\n-1 2 3", "line 2: seconds"},
        {"nan 2 3", "line 1: seconds"},    {"90000 2 3", "line 1: seconds"},      {"1 2.5 3", "line 1: a cell"},
        {"1 -1 3", "line 1: a cell"},      {"1 2 99999999999", "line 1: a cell"}, {"1 pt x 3", "line 1: a point"},
        {"1 pt inf 3", "line 1: a point"}, {"1 qt 2 3", "line 1: expected"},      {"1s 2 3", "line 1: seconds"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        const auto result = TapScript::parse(each.text);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.taps.empty());
        EXPECT_EQ(result.error.rfind(each.error, 0), 0U) << result.error;
    }
}

TEST(TapScriptTest, AMissingFileIsNamedInTheError)
{
    const auto result = TapScript::load("/nonexistent/round.taps");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("/nonexistent/round.taps"), std::string::npos);
}

} // namespace
} // namespace quorvane
