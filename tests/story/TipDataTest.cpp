/*
 * Checks TipData built from a parsed JSON object: table cases for when isValidTimes calls a tip
 * due, and cases for the status, duration, hide-command and text readers.
 */
#include "story/tips/TipData.h"

#include <optional>

#include <gtest/gtest.h>

#include "configuration/json/reader.h"

namespace quorvane {

namespace {
TipData tipFrom(const char* text)
{
    return TipData(FrameData::fromObject(json::parse(text).get_object()));
}
} // namespace

TEST(TipDataTest, OnlyExceptAndModeDecideWhenATipIsDue)
{
    struct Case {
        const char* frame;
        int attempts;
        int mode;
        bool due;
    };
    // With neither key, a tip is always due. "only N" is due at attempt N alone, but once "except
    // M" is present it is due at any attempt but M. A mode list must hold the current mode, and an
    // empty list holds none. "only" given as the text "2" counts as 2.
    const Case cases[] = {
        {R"({"type": "T"})", 7, 2, true},
        {R"({"only": 1})", 1, 0, true},
        {R"({"only": 1})", 2, 0, false},
        {R"({"only": 1, "except": 3})", 1, 0, true},
        {R"({"only": 1, "except": 3})", 2, 0, true},
        {R"({"only": 1, "except": 3})", 3, 0, false},
        {R"({"except": 2})", 1, 0, true},
        {R"({"except": 2})", 2, 0, false},
        {R"({"except": 2})", 3, 0, true},
        {R"({"mode": [1]})", 1, 0, false},
        {R"({"mode": [1]})", 1, 1, true},
        {R"({"mode": [0, 1], "only": 1})", 1, 3, false},
        {R"({"mode": []})", 1, 0, false},
        {R"({"only": "2"})", 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + " at attempt " + std::to_string(c.attempts) + " in mode "
                     + std::to_string(c.mode));
        EXPECT_EQ(tipFrom(c.frame).isValidTimes(c.attempts, c.mode), c.due);
    }
}

TEST(TipDataTest, ReadersAndBlockingKind)
{
    struct Case {
        const char* frame;
        int status;
        int duration;
        bool hide;
    };
    // Status is 0 without isBlocking or when it is false, 1 when blocking without a positive
    // inSeconds, and 2 when blocking with one; duration passes inSeconds through, even -4.
    const Case cases[] = {
        {R"({"type": "T"})", 0, 0, false},
        {R"({"isBlocking": true, "command": "Hide"})", 1, 0, true},
        {R"({"isBlocking": true, "inSeconds": 2})", 2, 2, false},
        {R"({"isBlocking": false, "inSeconds": 3, "command": "Show"})", 0, 3, false},
        {R"({"isBlocking": true, "inSeconds": -4})", 1, -4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const TipData tip = tipFrom(c.frame);
        EXPECT_EQ(tip.getStatus(), c.status);
        EXPECT_EQ(tip.duration(), c.duration);
        EXPECT_EQ(tip.isHideCommandToBeExecuted(), c.hide);
    }
    EXPECT_EQ(tipFrom(R"({"text": "Hi"})").getText(), std::optional<std::string>("Hi"));
    // A text value that is not a string reads as nullopt.
    EXPECT_EQ(tipFrom(R"({"text": 3})").getText(), std::nullopt);
}

} // namespace quorvane
