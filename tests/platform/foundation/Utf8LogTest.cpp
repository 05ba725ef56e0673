// Names from outside files as they reach log lines: escaped and cut.
#include "platform/foundation/Utf8.h"

#include <string>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(Utf8LogTest, NamesAreEscapedAndCutForLogLines)
{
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
        EXPECT_TRUE(Utf8::isValid(logged));
        for (const char byte : logged) {
            EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F);
        }
    }
}

} // namespace
} // namespace quorvane
