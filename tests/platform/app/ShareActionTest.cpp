// Sharing copies the text to the general pasteboard.
#include <gtest/gtest.h>

#include "platform/app/ShareAction.h"
#include "platform/foundation/Pasteboard.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

class ShareActionTest : public TestEnvironment {
protected:
    static std::optional<std::string> clipboard()
    {
        // The result is a std::optional, so an empty pasteboard never equals the expected
        // std::string in the checks.
        return Pasteboard::generalPasteboard()->dataForPasteboardType(ShareAction::kPlainTextType);
    }
};

TEST_F(ShareActionTest, SharedTextLandsOnTheGeneralPasteboard)
{
    const std::string text = "I just found this cool Math game for kids.\n\nWhy don\xE2\x80\x99t you try it out?";
    ASSERT_TRUE(ShareAction::shareText(text));
    EXPECT_EQ(clipboard(), text);
}

TEST_F(ShareActionTest, TextThatIsNotUtf8OrTooLongIsNotShared)
{
    // "kept" is shared first, so the final check shows that none of the refused inputs overwrote
    // it.
    ASSERT_TRUE(ShareAction::shareText("kept"));
    EXPECT_FALSE(ShareAction::shareText(""));
    EXPECT_FALSE(ShareAction::shareText("bad \xFF byte"));
    // The explicit length of 10 keeps the embedded NUL, where a plain literal would stop at it.
    EXPECT_FALSE(ShareAction::shareText(std::string("nul\0inside", 10)));
    // One byte past kMaxTextBytes is already refused.
    EXPECT_FALSE(ShareAction::shareText(std::string(ShareAction::kMaxTextBytes + 1, 'a')));
    EXPECT_EQ(clipboard(), "kept");
}

} // namespace
} // namespace quorvane
