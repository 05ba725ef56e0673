// Free text made into address parts: a component keeps its own separators
// as data, and an address that already holds escapes is never escaped twice.
#include "platform/app/PercentEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/WebPageOpener.h"

namespace quorvane {
namespace {

// Tests PercentEncoding's two modes with named cases. component escapes everything outside the
// unreserved characters, so separators stay as data. escapeForURL escapes only what an address
// cannot carry and keeps its separators and any existing escape made of % and two hex digits. Each
// escapeForURL result must also be accepted by WebPageOpener and come back unchanged from a second
// pass.
struct Case {
    const char* name;
    std::string text;
    std::string encoded;
};

TEST(PercentEncodingTest, AComponentKeepsEveryCharacterAsData)
{
    const std::vector<Case> cases = {
        {"separators", "a&b=c+d?e#f/g:h", "a%26b%3Dc%2Bd%3Fe%23f%2Fg%3Ah"},
        {"blank and line feed", "x y\nz", "x%20y%0Az"},
        {"UTF-8", "caf\xC3\xA9", "caf%C3%A9"},
        {"a percent sign", "100%", "100%25"},
        {"unreserved stay", "A-z_0.9~", "A-z_0.9~"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PercentEncoding::component(c.text), c.encoded);
    }
}

TEST(PercentEncodingTest, AnAddressIsMadeOpenableWithoutEscapingItsEscapesAgain)
{
    const std::vector<Case> cases = {
        {"the mail link's text", "mailto:?subject=Hi there!&body=Line one\n\nWhy don\xE2\x80\x99t you?",
         "mailto:?subject=Hi%20there!&body=Line%20one%0A%0AWhy%20don%E2%80%99t%20you?"},
        {"existing escapes stay", "mailto:?body=50%25%20off", "mailto:?body=50%25%20off"},
        {"a lone percent sign", "mailto:?body=50% off", "mailto:?body=50%25%20off"},
        {"a percent sign at the end", "https://x.org/a%2", "https://x.org/a%252"},
        {"quotes and brackets", "https://x.org/?q=\"<a>\"", "https://x.org/?q=%22%3Ca%3E%22"},
        {"separators stay", "https://x.org/p?a=1&b=2#top", "https://x.org/p?a=1&b=2#top"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string escaped = PercentEncoding::escapeForURL(c.text);
        EXPECT_EQ(escaped, c.encoded);
        // Finding "%2520" would mean an existing %20 had been escaped again.
        EXPECT_EQ(escaped.find("%2520"), std::string::npos);
        EXPECT_TRUE(WebPageOpener::canOpenURL(escaped)) << escaped;
        // A second pass leaves a result that is already escaped as it is.
        EXPECT_EQ(PercentEncoding::escapeForURL(escaped), escaped) << "escaping twice changes nothing";
    }
}

} // namespace
} // namespace quorvane
