// Which addresses are handed to xdg-open, and how.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/WebPageOpener.h"
#include "platform/foundation/AlertCenter.h"

namespace quorvane {
namespace {

class WebPageOpenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The launcher records each argument list instead of running a process; launchSucceeds
        // lets a test make the launch fail.
        WebPageOpener::getSharedInstance().setLauncher([this](const std::vector<std::string>& arguments) {
            launches.push_back(arguments);
            return launchSucceeds;
        });
    }
    void TearDown() override
    {
        WebPageOpener::getSharedInstance().setLauncher(nullptr);
        // What the refused and failed addresses told the user.
        AlertCenter::defaultCenter().resetForTesting();
    }

    std::vector<std::vector<std::string>> launches;
    bool launchSucceeds = true;
};

TEST_F(WebPageOpenerTest, OpensWebAndMailAddressesAsOneArgument)
{
    const std::vector<std::string> accepted = {
        "https://www.example.org/privacy-policy",
        "http://printables.example.org/?token=9F1D7E03&customerType=app&isAndroid=false",
        "HTTPS://example.org/dialog/feed?app_id=1&link=https%3A%2F%2Fx.org",
        "mailto:?subject=Game&body=I%20just%20found%20this",
        "mailto:support@example.org?subject=&body=Hi%0A%0A",
    };
    for (const auto& url : accepted) {
        EXPECT_TRUE(WebPageOpener::getSharedInstance().openURL(url)) << url;
    }
    ASSERT_EQ(launches.size(), accepted.size());
    for (std::size_t i = 0; i < accepted.size(); ++i) {
        // Each address is the second of exactly two arguments, after "xdg-open", passed as
        // written, including the uppercase scheme.
        EXPECT_EQ(launches[i], (std::vector<std::string>{"xdg-open", accepted[i]}));
    }
}

TEST_F(WebPageOpenerTest, RefusesOtherSchemesAndMalformedAddresses)
{
    // The list covers empty input, other schemes, leading dashes that could read as options,
    // missing or empty hosts, spaces, quotes, shell syntax, a trailing newline, raw non-ASCII
    // bytes, bad percent escapes, and an address seven characters over kMaxURLLength.
    const std::vector<std::string> refused = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "itms-apps://itunes.apple.com/app/id1",
        "smb://server/share",
        "-h",
        "--help https://example.org",
        "example.org",
        "https:example.org",
        "https:///path",
        "https://example.org/a b",
        "https://example.org/\";rm -rf ~",
        "https://example.org/$(reboot)\n",
        "https://example.org/caf\xC3\xA9",
        "https://example.org/%zz",
        "https://example.org/%4",
        "http://" + std::string(WebPageOpener::kMaxURLLength, 'a'),
    };
    for (const auto& url : refused) {
        // Both the static check and openURL must refuse; the messages are cut to 60 characters so
        // the long case does not flood the output.
        EXPECT_FALSE(WebPageOpener::canOpenURL(url)) << url.substr(0, 60);
        EXPECT_FALSE(WebPageOpener::getSharedInstance().openURL(url)) << url.substr(0, 60);
    }
    // No launch at all shows every refusal happens before the launcher is reached.
    EXPECT_TRUE(launches.empty());
}

TEST_F(WebPageOpenerTest, FailedLaunchIsReported)
{
    // A launcher that reports failure still counts as one launch, and openURL returns false.
    launchSucceeds = false;
    EXPECT_FALSE(WebPageOpener::getSharedInstance().openURL("https://example.org/"));
    EXPECT_EQ(launches.size(), 1u);
}

TEST_F(WebPageOpenerTest, FreeTextIsEncodedForAQuery)
{
    const std::string body = "Please describe the issue\n\n OS: Linux 6.1 & more 100%\xC3\xA9";
    const std::string encoded = WebPageOpener::percentEncodedForQuery(body);
    // Spaces, line feeds and '%' are escaped, as are the two high bytes byte by byte, while ':',
    // '&' and '.' stay as they are. The result must then pass as a mailto body.
    EXPECT_EQ(encoded, "Please%20describe%20the%20issue%0A%0A%20OS:%20Linux%206.1%20&%20more%20100%25%C3%A9");
    EXPECT_TRUE(WebPageOpener::canOpenURL("mailto:help@example.org?subject=&body=" + encoded));
}

} // namespace
} // namespace quorvane
