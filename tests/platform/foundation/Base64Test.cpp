/*
 * Round-trips short inputs through encode and decode, covering one and two padding characters and
 * non-text bytes. It also checks that decode returns nullopt for unpadded, over-padded or
 * misplaced padding, stray set bits before the padding, whitespace, and the URL alphabet's
 * characters.
 */
#include "platform/foundation/Base64.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(Base64Test, EncodesTheStandardVectorsAndDecodesThemBack)
{
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(Base64::encode(bytes), text);
        EXPECT_EQ(Base64::decode(text), bytes) << text;
    }
}

TEST(Base64Test, RefusesAnythingButCanonicalPaddedText)
{
    const char* refused[] = {
        "Zg", "Zg=", "Zm9v=", "Z===", "=Zg=", "Zg==Zg==", "Zh==", "Zm9=", "Zm9v\n", "Zm 9", "Zm-_"};
    for (const char* text : refused) {
        EXPECT_EQ(Base64::decode(text), std::nullopt) << text;
    }
}

} // namespace
} // namespace quorvane
