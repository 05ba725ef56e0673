// The json reader over exact-size buffers, so that ASan catches any read
// outside the range: values read and written back, decoded strings, and every
// error with the offset at which reading stopped.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "configuration/json/array.h"
#include "configuration/json/exception.h"
#include "configuration/json/object.h"
#include "configuration/json/reader.h"
#include "configuration/json/writer.h"

namespace {

// A heap copy without a terminator: one byte past the end is out of bounds.
json::value parseExact(const std::string& text)
{
    // Copying into a vector leaves no terminator after the last byte, so a read one past the end
    // lands outside the heap block instead of on the string's own NUL.
    std::vector<char> bytes(text.begin(), text.end());
    return json::parse(bytes.data(), bytes.data() + bytes.size());
}

// One round-trip row holds the input text, the kind the first value must read as, and the compact
// text the writer must give back.
struct RoundTrip {
    std::string input;
    json::kind kind;
    std::string written;
};

class JsonRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(JsonRoundTrip, ReadsAndWritesBack)
{
    const RoundTrip& c = GetParam();
    json::value read = parseExact(c.input);
    EXPECT_EQ(read.get_kind(), c.kind);
    // Passing false keeps non-ASCII bytes as UTF-8 in the output, which the UTF-8 rows below rely
    // on.
    EXPECT_EQ(json::write_value(read, false), c.written);
    // What the writer gives reads back to the same text.
    EXPECT_EQ(json::write_value(parseExact(c.written), false), c.written);
}

// Rows include a repeated key written back with only its first value, as {"a":1}, and "truex" and
// "[1, 2.50, -0e7] word" keeping only the first value. They also include "0123", where reading
// stops after the leading zero and the remaining digits are ignored like trailing text, and an
// escaped slash that is written back unescaped.
INSTANTIATE_TEST_SUITE_P(
    Documents, JsonRoundTrip,
    testing::Values(RoundTrip{"[]", json::kind::array, "[]"}, RoundTrip{"{}", json::kind::object, "{}"},
                    RoundTrip{" \t\n\v\f\r[ ]", json::kind::array, "[]"}, RoundTrip{"{ }", json::kind::object, "{}"},
                    // Number spellings are kept; what follows the first value is ignored.
                    RoundTrip{"[1, 2.50, -0e7] word", json::kind::array, "[1,2.50,-0e7]"},
                    RoundTrip{"-12.5E+03", json::kind::number, "-12.5E+03"},
                    RoundTrip{"1e-2", json::kind::number, "1e-2"}, RoundTrip{"0123", json::kind::number, "0"},
                    RoundTrip{"true", json::kind::boolean, "true"}, RoundTrip{"truex", json::kind::boolean, "true"},
                    RoundTrip{"false", json::kind::boolean, "false"}, RoundTrip{"null", json::kind::null, "null"},
                    RoundTrip{"\"plain\"", json::kind::string, "\"plain\""},
                    RoundTrip{"\"a\tb\"", json::kind::string, "\"a\\tb\""},
                    RoundTrip{"\"\\b\\f\\n\\r\\t\\\"\\/\\\\\"", json::kind::string, "\"\\b\\f\\n\\r\\t\\\"/\\\\\""},
                    RoundTrip{"\"caf\xC3\xA9\"", json::kind::string, "\"caf\xC3\xA9\""},
                    RoundTrip{"\"\\u00e9\\u20AC\"", json::kind::string, "\"\xC3\xA9\xE2\x82\xAC\""},
                    RoundTrip{"{\"a\" : 1 , \"a\":2}", json::kind::object, "{\"a\":1}"},
                    RoundTrip{"[[[]],{\"k\":[true,null,\"x\"]},-0.5]", json::kind::array,
                              "[[[]],{\"k\":[true,null,\"x\"]},-0.5]"}));

struct Decoded {
    std::string input;
    std::string text;
};

class JsonStringDecoding : public testing::TestWithParam<Decoded> {};

TEST_P(JsonStringDecoding, StoresUtf8)
{
    EXPECT_EQ(parseExact(GetParam().input).get_text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Escapes, JsonStringDecoding,
                         testing::Values(Decoded{"\"\\u0041\"", "A"}, Decoded{"\"\\u00E9\"", "\xC3\xA9"},
                                         Decoded{"\"\\u07FF\\u0800\"", "\xDF\xBF\xE0\xA0\x80"},
                                         Decoded{"\"\\uFFFF\"", "\xEF\xBF\xBF"},
                                         Decoded{"\"\\uD83D\\uDE00\"", "\xF0\x9F\x98\x80"},
                                         Decoded{"\"\\udbff\\udfff\"", "\xF4\x8F\xBF\xBF"},
                                         Decoded{"\"a\\u0000b\"", std::string("a\0b", 3)},
                                         // Raw control bytes and bytes from 80 up are copied as they are.
                                         Decoded{"\"\x01\x1F\xFF\"", "\x01\x1F\xFF"},
                                         // An unknown escape keeps the escaped byte.
                                         Decoded{"\"\\q\"", "q"}));

// A failure row records the exact exception type and the byte offset, from the start of the range,
// where reading stopped.
struct Failure {
    std::string input;
    std::type_index error;
    std::int32_t position;
};

// Printing only the input makes a failing row show the document text in the test output.
void PrintTo(const Failure& c, std::ostream* out)
{
    *out << testing::PrintToString(c.input);
}

class JsonReadFailure : public testing::TestWithParam<Failure> {};

TEST_P(JsonReadFailure, ThrowsWithPosition)
{
    const Failure& c = GetParam();
    try {
        parseExact(c.input);
        FAIL() << "no exception";
    } catch (const json::exception& e) {
        // Comparing type_index values requires the exact thrown type, so a sibling or base
        // exception caught through json::exception does not pass.
        EXPECT_EQ(std::type_index(typeid(e)), c.error) << "got " << typeid(e).name() << ", wanted " << c.error.name();
        EXPECT_EQ(e.position, c.position);
    }
}

// The error type is a template argument so that each row reads as the expected exception followed
// by its input and offset.
template <typename Error>
Failure fails(std::string input, std::int32_t position)
{
    return Failure{std::move(input), std::type_index(typeid(Error)), position};
}

INSTANTIATE_TEST_SUITE_P(
    Errors, JsonReadFailure,
    testing::Values(
        fails<json::string_expected>("{\"a\":1,}", 7), fails<json::string_expected>("{1:2}", 1),
        fails<json::string_expected>("{", 1), fails<json::colon_expected>("{\"a\" 1}", 5),
        fails<json::colon_expected>("{\"a\"", 4), fails<json::brace_expected>("{\"a\":1]", 6),
        fails<json::brace_expected>("{\"a\":1", 6), fails<json::bracket_expected>("[1 2]", 3),
        fails<json::bracket_expected>("[01]", 2), fails<json::bracket_expected>("[1", 2),
        fails<json::invalid_number>("[+1]", 1), fails<json::invalid_number>("[.5]", 1),
        fails<json::invalid_number>("[1. ]", 3), fails<json::invalid_number>("[1e]", 3),
        fails<json::invalid_number>("[1e+]", 4), fails<json::invalid_number>("1.", 2),
        fails<json::invalid_number>("1e", 2), fails<json::invalid_number>("-", 1), fails<json::invalid_number>("-x", 1),
        fails<json::invalid_number>("", 0), fails<json::invalid_number>("  ", 2), fails<json::invalid_number>("[", 1),
        fails<json::invalid_number>("[1,]", 3), fails<json::boolean_expected>("tru", 3),
        fails<json::boolean_expected>("trUe", 2), fails<json::boolean_expected>("fals", 4),
        fails<json::keyword_expected>("nul", 3), fails<json::keyword_expected>("nil", 1),
        fails<json::quote_expected>("\"ab\ncd\"", 3), fails<json::quote_expected>("\"abc", 4),
        fails<json::quote_expected>("\"abc\\", 5), fails<json::invalid_unicode_character>("\"\\uDE00\"", 1),
        fails<json::invalid_unicode_character>("\"\\u12\"ab", 5),
        fails<json::invalid_unicode_character>("\"\\uzzzz\"", 3),
        fails<json::invalid_unicode_character>("\"\\uD83D\\u0041\"", 7),
        fails<json::invalid_unicode_character>("\"\\uD83D\\uD83D\"", 7),
        fails<json::hex_character_expected>("\"\\u12", 5), fails<json::hex_character_expected>("\"\\uD83D\\uDE", 11),
        fails<json::utf16_surrogate_expected>("\"\\uD83Dx\"", 7),
        fails<json::utf16_surrogate_expected>("\"\\uD83D\\n\"", 8),
        fails<json::utf16_surrogate_expected>("\"\\uD83D", 7), fails<json::utf16_surrogate_expected>("\"\\uD83D\\", 8),
        // The first bracket or brace past the limit is where reading stops.
        fails<json::nesting_too_deep>(std::string(json::max_nesting_depth + 1, '['), json::max_nesting_depth),
        fails<json::nesting_too_deep>(std::string("[[") + std::string(100000, '['), json::max_nesting_depth)));

// Each level adds the five bytes {"a": before the innermost 0, so depth n puts its last opening
// brace at offset 5*(n-1).
std::string nestedObjects(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "{\"a\":";
    }
    text += "0";
    for (int i = 0; i < depth; ++i) {
        text += "}";
    }
    return text;
}

TEST(JsonReader, ReadsNestingUpToTheLimit)
{
    // Exactly max_nesting_depth brackets must both read and be written back unchanged.
    std::string arrays = std::string(json::max_nesting_depth, '[') + std::string(json::max_nesting_depth, ']');
    EXPECT_EQ(json::write_value(parseExact(arrays), false), arrays);
    EXPECT_EQ(json::write_value(parseExact(nestedObjects(json::max_nesting_depth)), false),
              nestedObjects(json::max_nesting_depth));

    try {
        parseExact(nestedObjects(json::max_nesting_depth + 1));
        FAIL() << "no exception";
    } catch (const json::nesting_too_deep& e) {
        // With one level past the limit, the refused brace is the (limit+1)th, which starts at
        // offset 5*limit.
        EXPECT_EQ(e.position, 5 * json::max_nesting_depth);
    }
}

TEST(JsonReader, StaysInsideTheGivenRange)
{
    const std::string text = "[1,2] \"abc\"";
    // The first three bytes are "[1,", so the reader reaches the end where a value should start
    // and reports invalid_number.
    EXPECT_THROW(json::parse(text.data(), text.data() + 3), json::invalid_number);
    // Bytes 6 to 10 hold a quote and abc with no closing quote before the range ends.
    EXPECT_THROW(json::parse(text.data() + 6, text.data() + 10), json::quote_expected);
    EXPECT_EQ(json::parse(text.data(), text.data() + 5).get_array().size(), 2u);
    // An empty null range behaves like the empty string, which fails as invalid_number at offset
    // 0.
    EXPECT_THROW(json::parse(nullptr, nullptr), json::invalid_number);
}

TEST(JsonReader, ObjectsKeepTheFirstOfRepeatedKeys)
{
    json::value read = parseExact("{\"a\":1,\"b\":\"x\",\"a\":2}");
    const json::object& members = read.get_object();
    EXPECT_EQ(members.size(), 2u);
    // get_text on a number value returns the number's spelling, here "1" from the first "a" rather
    // than the later 2.
    EXPECT_EQ(members.at("a").get_text(), "1");
    EXPECT_EQ(members.at("b").get_text(), "x");
}

} // namespace
