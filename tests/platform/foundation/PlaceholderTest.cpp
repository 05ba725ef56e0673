/*
 * Checks that Placeholder::fillFirst replaces only the first occurrence of the placeholder in the
 * format with the value, and leaves the format as it is when the placeholder is empty or absent.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Placeholder.h"

namespace quorvane {
namespace {

TEST(PlaceholderTest, FillsTheFirstPlaceholderAndLeavesAFormatWithoutOne)
{
    struct Case {
        const char* format;
        const char* placeholder;
        const char* value;
        const char* expected;
    };
    // "%@ and %@" shows that a second occurrence is left in place, and "%@" with an empty value
    // shows that the format can become empty.
    const Case cases[] = {
        {"Assets/image/%@.webp", "%@", "candy", "Assets/image/candy.webp"},
        {"eat/eat%d.mp3", "%d", "7", "eat/eat7.mp3"},
        {"%@ and %@", "%@", "one", "one and %@"},
        {"no placeholder", "%@", "x", "no placeholder"},
        {"kept %@", "", "x", "kept %@"},
        {"%@", "%@", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Placeholder::fillFirst(c.format, c.placeholder, c.value), c.expected);
    }
}

} // namespace
} // namespace quorvane
