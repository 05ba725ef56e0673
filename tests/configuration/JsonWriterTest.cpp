// The json writer and value accessors: escaping with and without non-ASCII
// escapes, the errors raised outside the reader (position -1), and shared
// containers.
#include <gtest/gtest.h>

#include <string>

#include "configuration/json/array.h"
#include "configuration/json/exception.h"
#include "configuration/json/object.h"
#include "configuration/json/reader.h"
#include "configuration/json/writer.h"

namespace {

// Each row gives the input text, whether non-ASCII is escaped, and the expected escaped form
// without surrounding quotes.
struct Escape {
    std::string text;
    bool escapeNonAscii;
    std::string escaped;
};

class JsonEscaping : public testing::TestWithParam<Escape> {};

TEST_P(JsonEscaping, EscapesText)
{
    const Escape& c = GetParam();
    EXPECT_EQ(json::escape_string(c.text, c.escapeNonAscii), c.escaped);
    // A string value is written as its escape_string result wrapped in double quotes, with the
    // same escapeNonAscii flag.
    EXPECT_EQ(json::write_value(json::value(json::kind::string, c.text), c.escapeNonAscii), "\"" + c.escaped + "\"");
}

INSTANTIATE_TEST_SUITE_P(Texts, JsonEscaping,
                         testing::Values(Escape{"\t\"\\", false, "\\t\\\"\\\\"},
                                         Escape{"\b\f\n\r/", false, "\\b\\f\\n\\r/"},
                                         // Other control bytes pass unchanged.
                                         Escape{std::string("\0\x0B\x1F", 3), false, std::string("\0\x0B\x1F", 3)},
                                         Escape{"\xC3\xA9 \xF0\x9F\x98\x80", false, "\xC3\xA9 \xF0\x9F\x98\x80"},
                                         Escape{"\xC3\xA9", true, "\\u00E9"}, Escape{"\xE2\x82\xAC", true, "\\u20AC"},
                                         Escape{"\xF0\x9F\x98\x80", true, "\\uD83D\\uDE00"},
                                         Escape{"\xF4\x8F\xBF\xBF", true, "\\uDBFF\\uDFFF"},
                                         Escape{"a\tb\xC3\xA9", true, "a\\tb\\u00E9"},
                                         // A sequence cut off by the end of the text is dropped.
                                         Escape{"ab\xE2\x82", true, "ab"}, Escape{"ab\xF0", true, "ab"}));

TEST(JsonWriter, EscapingRefusesWhatIsNotUtf8)
{
    // The list covers stray continuation bytes, a lead byte followed by ASCII, a five-byte form,
    // overlong encodings, an encoded surrogate and a code point past U+10FFFF.
    for (const std::string text : {"\xFF", "\x80", "a\xC3\x41", "\xF8\x80\x80\x80\x80",
                                   // Overlong, surrogate and past U+10FFFF.
                                   "\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
        SCOPED_TRACE(testing::PrintToString(text));
        // With escaping off the text is not checked, so every one of these byte strings comes back
        // unchanged.
        EXPECT_EQ(json::escape_string(text, false), text);
        try {
            json::escape_string(text, true);
            FAIL() << "no exception";
        } catch (const json::invalid_utf8_string& e) {
            // Exceptions raised outside the reader carry position -1, since there is no input
            // offset to report.
            EXPECT_EQ(e.position, -1);
        }
    }
}

TEST(JsonWriter, EscapedTextReadsBackToTheSameBytes)
{
    // The text covers two-, three- and four-byte sequences, the highest code point and the ASCII
    // DEL byte, so every escape form must read back to the original bytes.
    const std::string text = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\x7F";
    std::string written = json::write_value(json::value(json::kind::string, text), true);
    EXPECT_EQ(json::parse(written).get_text(), text);
}

TEST(JsonWriter, WritesScalarsAsStored)
{
    EXPECT_EQ(json::write_value(json::value(json::kind::number, "-0.10e+5"), false), "-0.10e+5");
    EXPECT_EQ(json::write_value(json::value(json::kind::boolean, "true"), false), "true");
    // A boolean is written as true only when its stored text is exactly "true"; any other text,
    // such as "yes", is written as false.
    EXPECT_EQ(json::write_value(json::value(json::kind::boolean, "yes"), false), "false");
    // A default-constructed value is null.
    EXPECT_EQ(json::write_value(json::value(), false), "null");
}

TEST(JsonWriter, WritesContainersWithoutWhiteSpace)
{
    json::object members;
    members.insert("k\"ey", json::value(json::kind::string, "v"));
    members.insert("n", json::value(json::kind::number, "1"));
    json::array elements;
    elements.push_back(json::value(std::move(members)));
    elements.push_back(json::value(json::array()));
    // The second argument is the escapeNonAscii flag; the key's quote must still be escaped so
    // that the text reads back.
    std::string written = json::to_string(elements, false);

    // Member order is the map's: check by reading back.
    json::value read = json::parse(written);
    ASSERT_EQ(read.get_array().size(), 2u);
    const json::object& readMembers = read.get_array().at(0).get_object();
    EXPECT_EQ(readMembers.size(), 2u);
    EXPECT_EQ(readMembers.at("k\"ey").get_text(), "v");
    // get_number returns the stored spelling, not a converted value.
    EXPECT_EQ(readMembers.at("n").get_number(), "1");
    EXPECT_EQ(written.find(' '), std::string::npos);
    EXPECT_EQ(json::to_string(json::array(), false), "[]");
}

TEST(JsonWriter, RefusesNestingPastTheLimitAndCycles)
{
    json::value root(json::array{});
    json::value innermost = root;
    // innermost shares its container with the value pushed into its parent, so the chain under
    // root grows to exactly max_nesting_depth arrays, root included.
    for (int depth = 1; depth < json::max_nesting_depth; ++depth) {
        json::value next(json::array{});
        innermost.get_array().push_back(next);
        innermost = next;
    }
    EXPECT_NO_THROW(json::write_value(root, false));
    // One object inside the deepest array makes the depth one more than the limit.
    innermost.get_array().push_back(json::value(json::object{}));
    EXPECT_THROW(json::write_value(root, false), json::nesting_too_deep);

    auto cycle = std::make_shared<json::array>();
    // The array holds a value that points back to itself, so writing it would descend without end
    // if the depth limit did not stop it.
    cycle->push_back(json::value(cycle));
    try {
        json::write_value(json::value(cycle), false);
        FAIL() << "no exception";
    } catch (const json::nesting_too_deep& e) {
        EXPECT_EQ(e.position, -1);
    }
    // Break the cycle so the test does not leak it.
    *cycle = json::array();
}

// Runs call and requires it to throw Error carrying position -1.
template <typename Error, typename Call>
void expectOutsideError(Call call)
{
    try {
        call();
        FAIL() << "no exception";
    } catch (const Error& e) {
        EXPECT_EQ(e.position, -1);
    }
}

TEST(JsonValue, AccessorsOfAnotherKindThrow)
{
    json::value text(json::kind::string, "5");
    json::value number(json::kind::number, "5");
    json::value list(json::array{});
    json::value members(json::object{});

    // get_text works on any scalar, so a number gives its spelling; only containers refuse it.
    EXPECT_EQ(number.get_text(), "5");
    EXPECT_EQ(json::value(json::kind::boolean, "true").get_boolean(), true);
    expectOutsideError<json::invalid_type_cast>([&] { list.get_text(); });
    expectOutsideError<json::invalid_type_cast>([&] { members.get_text(); });
    expectOutsideError<json::invalid_type_cast>([&] { text.get_number(); });
    expectOutsideError<json::invalid_type_cast>([&] { text.get_boolean(); });
    expectOutsideError<json::invalid_type_cast>([&] { number.get_object(); });
    expectOutsideError<json::invalid_type_cast>([&] { members.get_array(); });
    // A container kind cannot be built from text.
    expectOutsideError<json::invalid_type_cast>([] { json::value(json::kind::object, "{}"); });
    expectOutsideError<json::invalid_index>([&] { members.get_object().at("missing"); });
    expectOutsideError<json::invalid_index>([&] { list.get_array().at(0); });
}

TEST(JsonValue, CopiesShareTheirContainer)
{
    json::value original(json::object{});
    json::value copy = original;
    // insert returns true only when the key is new; the repeated insert returns false and keeps
    // the first value.
    EXPECT_TRUE(copy.get_object().insert("a", json::value(json::kind::number, "1")));
    EXPECT_FALSE(copy.get_object().insert("a", json::value(json::kind::number, "2")));
    // The copy and the original share one object, so the member inserted through the copy is
    // visible through the original.
    EXPECT_TRUE(original.get_object().contains("a"));
    EXPECT_EQ(original.get_object().at("a").get_text(), "1");
}

} // namespace
