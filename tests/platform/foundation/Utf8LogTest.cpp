// Names from outside files as they reach log lines: escaped and cut.
#include "platform/foundation/Utf8.h"

#include <string>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(Utf8LogTest, NamesAreEscapedAndCutForLogLines)
{
    // Control characters, DEL and the listed format characters become escapes, a backslash is
    // doubled so escapes stay unambiguous, bytes that are not UTF-8 become \xNN, and names past 64
    // letters are cut to 64 followed by "...".
    const struct {
        std::string name;
        std::string logged;
    } cases[] = {
        {"Nina", "Nina"},
        {"Zoë Ågård", "Zoë Ågård"},
        {"two\nlines", "two\\nlines"},
        {"tab\there\r", "tab\\there\\r"},
        {"\x1b[31mred", "\\x1B[31mred"},
        {"del\x7f", "del\\x7F"},
        {"next\xc2\x85line", "next\\u0085line"},
        {"\xe2\x80\xae"
         "evil",
         "\\u202Eevil"},
        {"\xe2\x81\xa6iso\xe2\x81\xa9", "\\u2066iso\\u2069"},
        {"back\\slash", "back\\\\slash"},
        {"bad \xff byte", "bad \\xFF byte"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {std::string(64, 'a'), std::string(64, 'a')},
        {std::string(65, 'a'), std::string(64, 'a') + "..."},
        // Cut by letters, not bytes: 70 two-byte letters keep 64 of them.
        {[] {
             std::string s;
             for (int i = 0; i < 70; ++i) {
                 s += "é";
             }
             return s;
         }(),
         [] {
             // 64 two-byte letters are 128 bytes before the "..."; a cut at 64 bytes would leave
             // only 32 letters.
             std::string s;
             for (int i = 0; i < 64; ++i) {
                 s += "é";
             }
             return s + "...";
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        const std::string logged = Utf8::escapedForLog(c.name);
        EXPECT_EQ(logged, c.logged);
        // Whatever the input, the escaped result must itself be valid UTF-8 and free of C0
        // controls and DEL.
        EXPECT_TRUE(Utf8::isValid(logged));
        for (const char byte : logged) {
            EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F);
        }
    }
}

// The one rule for names and addresses from outside: one row per kind of
// character refused, with the neighbours that stay beside each range.
TEST(Utf8LogTest, ControlCharactersAreRefusedByOneRule)
{
    // Each refused range sits beside a neighbour that stays: U+00A0 after the C1 block, U+202F
    // after U+202E, and U+2065 and U+206A on either side of the isolates.
    const struct {
        const char* title;
        std::string text;
        bool refused;
    } cases[] = {
        {"plain letters", "Mia", false},
        {"letters of other scripts",
         "\xe0\xa4\xae\xe0\xa5\x80\xe0\xa4\xb0\xe0\xa4\xbe \xd8\xb3\xd8\xa7\xd8\xb1\xd8\xa9", false},
        {"NUL", std::string("nul\0kid", 7), true},
        {"line feed", "two\nlines", true},
        {"carriage return", "ret\r", true},
        {"tab", "a\tb", true},
        {"escape", "\x1b[31mred", true},
        {"DEL", "del\x7f", true},
        {"C1 next line U+0085", "next\xc2\x85line", true},
        {"C1 U+009F", "c1\xc2\x9f", true},
        {"no-break space U+00A0 stays",
         "a\xc2\xa0"
         "b",
         false},
        {"line separator U+2028",
         "a\xe2\x80\xa8"
         "b",
         true},
        {"paragraph separator U+2029",
         "a\xe2\x80\xa9"
         "b",
         true},
        {"right-to-left embedding U+202B",
         "\xe2\x80\xab"
         "abc",
         true},
        {"right-to-left override U+202E",
         "\xe2\x80\xae"
         "abc",
         true},
        {"narrow no-break space U+202F stays",
         "a\xe2\x80\xaf"
         "b",
         false},
        {"first strong isolate U+2068",
         "\xe2\x81\xa8"
         "abc",
         true},
        {"pop directional isolate U+2069", "abc\xe2\x81\xa9", true},
        {"U+2065 stays", "a\xe2\x81\xa5", false},
        {"U+206A stays", "a\xe2\x81\xaa", false},
        {"zero-width joiner stays (scripts need it)", "\xe0\xa4\x95\xe0\xa5\x8d\xe2\x80\x8d", false},
        {"right-to-left mark stays", "\xd8\xa7\xe2\x80\x8f", false},
        // An overlong NUL is not UTF-8: isValid refuses it, not this rule.
        {"overlong NUL", "a\xc0\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // With false no control character is allowed at all.
        EXPECT_EQ(Utf8::hasControlCharacters(c.text, false), c.refused);
        const std::string logged = Utf8::escapedForLog(c.text);
        // Escaping must leave no right-to-left override in the logged text.
        EXPECT_EQ(logged.find("\xe2\x80\xae"), std::string::npos);
        // The escaped form of every row passes the same rule it may have failed as input.
        EXPECT_FALSE(Utf8::hasControlCharacters(logged, false)) << logged;
    }
    // With true the line feed is allowed, while U+2028 is still refused.
    EXPECT_FALSE(Utf8::hasControlCharacters("two\nlines", true));
    EXPECT_TRUE(Utf8::hasControlCharacters("two\nlines\xe2\x80\xa8", true));
}

} // namespace
} // namespace quorvane
