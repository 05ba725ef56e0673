/*
 * Tests TapScript's parser for scripted input. Each line is a time in seconds, then a cell, a
 * point, typed text, a key or a network step. A parse gives the steps sorted by time, with file
 * order kept for equal times, or an error that starts with the line number and comes with no steps
 * at all. Comment lines and blank lines are skipped but still count towards line numbers. Typed
 * text must be valid UTF-8, without control characters, and at most kMaxTextBytes long.
 */
#include "platform/foundation/TapScript.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(TapScriptTest, CellsAndPointsAreReadInTimeOrderWithCommentsAndBlankLinesSkipped)
{
    // The script has a comment, a blank line, a CRLF ending and a tab separator. After sorting,
    // the point at 1 comes first, then the cells "2 1" and "0 5", both at 3.5, in file order.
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
    // An empty script is valid and gives no steps.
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
        // rfind with a start position of 0 only matches at the start, so this checks the error's
        // prefix.
        EXPECT_EQ(result.error.rfind(each.error, 0), 0U) << result.error;
    }
}

TEST(TapScriptTest, TypedTextAndKeysAreReadAsAKeyboardWouldSendThem)
{
    const struct {
        const char* line;
        ScriptedTap::Kind kind;
        std::string text;
        ScriptedTap::Key key;
    } good[] = {
        {"2 type Ana", ScriptedTap::Kind::Text, "Ana", {}},
        // The rest of the line after one blank, its own spaces kept.
        {"2 type  two words \r", ScriptedTap::Kind::Text, " two words ", {}},
        {"2\ttype\t#not a comment", ScriptedTap::Kind::Text, "#not a comment", {}},
        {"2 type Zoë 🦊", ScriptedTap::Kind::Text, "Zoë 🦊", {}},
        {"2 key Return", ScriptedTap::Kind::Key, "", ScriptedTap::Key::Return},
        {"2 key BackSpace\r", ScriptedTap::Kind::Key, "", ScriptedTap::Key::BackSpace},
        {" 2  key  Escape ", ScriptedTap::Kind::Key, "", ScriptedTap::Key::Escape},
    };
    for (const auto& each : good) {
        SCOPED_TRACE(each.line);
        const auto result = TapScript::parse(each.line);
        ASSERT_TRUE(result.ok()) << result.error;
        ASSERT_EQ(result.taps.size(), 1U);
        EXPECT_DOUBLE_EQ(result.taps[0].seconds, 2.0);
        EXPECT_EQ(result.taps[0].kind, each.kind);
        EXPECT_EQ(result.taps[0].text, each.text);
        if (each.kind == ScriptedTap::Kind::Key) {
            EXPECT_EQ(result.taps[0].key, each.key);
        }
    }

    // Text of exactly kMaxTextBytes is accepted (checked at the end), and one byte more is
    // refused.
    const std::string longest(TapScript::kMaxTextBytes, 'a');
    const struct {
        std::string text;
        const char* error;
    } bad[] = {
        {"1 type", "line 1: nothing to type"},
        {"1 type \r", "line 1: nothing to type"},
        {"#\n1 type " + longest + "a", "line 2: more than"},
        {"1 type a\tb", "line 1: the text holds a control"},
        {"1 type a\x7f", "line 1: the text holds a control"},
        // U+0085, a C1 control, well-formed in UTF-8.
        {"1 type a\xc2\x85", "line 1: the text holds a control"},
        {"1 type a\xff", "line 1: the text is not UTF-8"},
        {"1 type \xc3", "line 1: the text is not UTF-8"},
        {"1 type \xc3(", "line 1: the text is not UTF-8"},
        // An overlong '/', a surrogate, and past the last code point.
        {"1 type \xc0\xaf", "line 1: the text is not UTF-8"},
        {"1 type \xed\xa0\x80", "line 1: the text is not UTF-8"},
        {"1 type \xf4\x90\x80\x80", "line 1: the text is not UTF-8"},
        {"-1 type a", "line 1: seconds"},
        {"1 key", "line 1: a key"},
        {"1 key Enter", "line 1: a key"},
        {"1 key return", "line 1: a key"},
        {"1 key Return Return", "line 1: a key"},
    };
    // UTF-8 is checked strictly: bad bytes, a truncated sequence, an overlong form, a surrogate
    // and a code point past the last are all refused. Key names must match their case exactly, and
    // exactly one key name may follow.
    for (const auto& each : bad) {
        SCOPED_TRACE(each.text.substr(0, 40));
        const auto result = TapScript::parse(each.text);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.taps.empty());
        EXPECT_EQ(result.error.rfind(each.error, 0), 0U) << result.error;
    }
    EXPECT_TRUE(TapScript::parse("1 type " + longest).ok());
}

TEST(TapScriptTest, TheNetworkStepsAreReadOnlyWhole)
{
    const struct {
        const char* text;
        ScriptedTap::Kind kind;
        std::vector<const char*> bad;
        const char* error;
    } cases[] = {
        {"3 wait network\r\n 1\twait  network \n",
         ScriptedTap::Kind::WaitForNetwork,
         {"1 wait", "1 wait 5", "1 wait Network", "1 wait network now", "1 wait network 5"},
         "line 1: a wait is 'wait network'"},
        {"3 network held\r\n 1\tnetwork  held \n",
         ScriptedTap::Kind::NetworkHeld,
         {"1 network", "1 network 5", "1 network Held", "1 network held now", "1 network held 5"},
         "line 1: a held network is 'network held'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Extra blanks, tabs and a CRLF ending are all accepted around the two exact words. The
        // sort puts the step at 1 second first.
        const auto result = TapScript::parse(c.text);
        ASSERT_TRUE(result.ok()) << result.error;
        ASSERT_EQ(result.taps.size(), 2U);
        for (const auto& tap : result.taps) {
            EXPECT_EQ(tap.kind, c.kind);
            EXPECT_TRUE(tap.text.empty());
        }
        EXPECT_DOUBLE_EQ(result.taps[0].seconds, 1.0);
        for (const char* bad : c.bad) {
            SCOPED_TRACE(bad);
            // Any other word, a different case, or anything extra after the two words is refused
            // with the message for that step.
            const auto refused = TapScript::parse(bad);
            EXPECT_FALSE(refused.ok());
            EXPECT_TRUE(refused.taps.empty());
            EXPECT_EQ(refused.error.rfind(c.error, 0), 0U) << refused.error;
        }
    }
}

TEST(TapScriptTest, StepsOfEveryKindKeepTheirOrderWithinATime)
{
    // All four kinds are sorted together: the point, then "A" at 1 second, then the key, then "Bo"
    // at 3 seconds.
    const auto result = TapScript::parse("3 key Return\n1 pt 10 20\n3 type Bo\n1 type A\n");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.taps.size(), 4U);
    EXPECT_EQ(result.taps[0].kind, ScriptedTap::Kind::Point);
    EXPECT_EQ(result.taps[1].text, "A");
    EXPECT_EQ(result.taps[2].kind, ScriptedTap::Kind::Key);
    EXPECT_EQ(result.taps[3].text, "Bo");
}

TEST(TapScriptTest, AMissingFileIsNamedInTheError)
{
    // load reads a file and parses it. A file that cannot be read gives an error naming the path.
    const auto result = TapScript::load("/nonexistent/round.taps");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("/nonexistent/round.taps"), std::string::npos);
}

} // namespace
} // namespace quorvane
