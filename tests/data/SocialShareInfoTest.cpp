// The share-text record read from the remote settings' JSON text.
#include "data/settings/SocialShareInfo.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// A text is read only when it is a JSON object whose known members are strings or null, and
// unknown members are ignored. A number or object in a known member gives nullopt, as does any
// text that is not an object, the empty string included.
TEST(SocialShareInfoTest, TextsThatAreNoObjectOrMistypedGiveNoRecord)
{
    const struct {
        const char* text;
        bool read;
    } cases[] = {
        {"{}", true},
        {R"({"title": null, "body": "b"})", true},
        {R"({"unknown": 3, "body": "b"})", true},
        {"not json", false},
        {"[\"title\"]", false},
        {"\"title\"", false},
        {"", false},
        {R"({"title": 3})", false},
        {R"({"body": {"text": "b"}})", false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        EXPECT_EQ(SocialShareInfo::fromJSONString(entry.text).has_value(), entry.read);
    }
}

// An absent member and a null one both become nullopt, and neither stops the other fields being
// read.
TEST(SocialShareInfoTest, AMissingOrNullMemberLeavesOnlyItsFieldEmpty)
{
    for (const char* text :
         {R"({"body": "Try it", "via": "quorvane"})", R"({"title": null, "body": "Try it", "via": "quorvane"})"}) {
        SCOPED_TRACE(text);
        const auto info = SocialShareInfo::fromJSONString(text);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->title, std::nullopt);
        EXPECT_EQ(info->body, "Try it");
        EXPECT_EQ(info->via, "quorvane");
        EXPECT_EQ(info->url, std::nullopt);
    }
}

// An empty title stays an empty string, not nullopt. The writer puts the members in this order
// with no spaces, so its output equals the input text exactly.
TEST(SocialShareInfoTest, EveryMemberRoundTripsThroughItsText)
{
    const std::string text =
        R"({"serviceType":"s","title":"","body":"b","url":"https://example.invalid/a","imageUrl":"i",)"
        R"("onlineImageUrl":"o","cancelEvent":"c","sharedEvent":"e","hashtags":"h","via":"v","redirectUrl":"r"})";
    const auto info = SocialShareInfo::fromJSONString(text);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->toJSONString(), text);
    EXPECT_EQ(SocialShareInfo::fromJSONString(info->toJSONString()), info);
    EXPECT_EQ(info->onlineImageUrl, "o");
    EXPECT_EQ(info->redirectUrl, "r");
}

} // namespace
} // namespace quorvane
