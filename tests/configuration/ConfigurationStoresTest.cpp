// The local store (user defaults) and the global store (named pasteboards)
// as plain string stores, and the two global service handlers.
#include <gtest/gtest.h>

#include <string>

#include "configuration/ConfigurationKeys.h"
#include "configuration/GlobalStore.h"
#include "configuration/LocalStore.h"
#include "configuration/StudentGlobalServiceHandler.h"
#include "configuration/UserGlobalServiceHandler.h"
#include "configuration/json/exception.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/UserDefaults.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

namespace quorvane::configuration {
namespace {

class ConfigurationStoresTest : public TestEnvironment {
protected:
    // Puts raw bytes on a pasteboard, as another app might.
    static void putOnPasteboard(const std::string& name, const std::string& bytes)
    {
        Pasteboard::pasteboardWithName(name, true)->setValue(bytes, name);
    }
};

TEST_F(ConfigurationStoresTest, NothingEverWrittenReadsEmpty)
{
    EXPECT_EQ(getGlobalValue(ConfigurationKeys::students), "");
    EXPECT_EQ(StudentGlobalServiceHandler::getInstance().get(), "[]");
    EXPECT_EQ(UserGlobalServiceHandler::getInstance().get(), "");
    EXPECT_EQ(getLocalValue(ConfigurationKeys::userEmail), "");
    // No pasteboard was created by reading.
    EXPECT_EQ(Pasteboard::pasteboardWithName(ConfigurationKeys::students, false), nullptr);
}

TEST_F(ConfigurationStoresTest, GlobalValuesCrossAsUtf8)
{
    const std::string address = "m\xC3\xBCller+\xF0\x9F\x98\x80@example.org";
    UserGlobalServiceHandler::getInstance().set(address);
    EXPECT_EQ(getGlobalValue(ConfigurationKeys::userEmail), address);
    auto pasteboard = Pasteboard::pasteboardWithName("com.quorvane.user.email", false);
    ASSERT_NE(pasteboard, nullptr);
    EXPECT_EQ(pasteboard->dataForPasteboardType("com.quorvane.user.email"), address);

    setGlobalValue(ConfigurationKeys::students, "[{\"name\":\"\xC3\x85sa\"}]");
    EXPECT_EQ(StudentGlobalServiceHandler::getInstance().get(), "[{\"name\":\"\xC3\x85sa\"}]");
}

// An address that is not UTF-8 is no address; a learner list that is not
// is unreadable, not empty: an empty one would empty this app's copy.
TEST_F(ConfigurationStoresTest, DataThatIsNotUtf8ReadsEmptyOrUnreadable)
{
    putOnPasteboard(ConfigurationKeys::userEmail, "ann\xFF@example.org");
    putOnPasteboard(ConfigurationKeys::students, "[\"\xC0\x80\"]");
    EXPECT_EQ(UserGlobalServiceHandler::getInstance().get(), "");
    EXPECT_EQ(getGlobalValue(ConfigurationKeys::students), "");
    EXPECT_EQ(readGlobalValue(ConfigurationKeys::students), std::nullopt);
    EXPECT_THROW(StudentGlobalServiceHandler::getInstance().get(), json::source_unreadable);

    // Data under another type is not the value either.
    Pasteboard::pasteboardWithName(ConfigurationKeys::userEmail, true)->setValue("a@b.c", "public.text");
    EXPECT_EQ(getGlobalValue(ConfigurationKeys::userEmail), "");
}

// A shared address with a control character is no address, whatever kind
// the character is: one row per kind. It reads as none, named once while
// the file stays as it is.
TEST_F(ConfigurationStoresTest, SharedAddressesWithControlCharactersReadEmpty)
{
    const struct {
        const char* title;
        std::string address;
    } cases[] = {
        {"NUL", std::string("ann\0@example.org", 16)},
        {"line feed", "ann@example.org\nBcc: x@example.org"},
        {"escape", "\x1B]0;ann@example.org"},
        {"DEL", "ann\x7F@example.org"},
        {"C1", "ann@example.org\xC2\x85"},
        {"line separator", "ann@example.org\xE2\x80\xA8"},
        {"right-to-left override", "\xE2\x80\xAEgro.elpmaxe@nna"},
        {"isolate",
         "\xE2\x81\xA6"
         "ann@example.org\xE2\x81\xA9"},
    };
    std::size_t padding = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Each file a size of its own, so each is a new file to name.
        padding += 25;
        putOnPasteboard(ConfigurationKeys::userEmail, std::string(padding, 'x') + c.address);
        test::LogCapture log;
        EXPECT_EQ(UserGlobalServiceHandler::getInstance().get(), "");
        EXPECT_EQ(UserGlobalServiceHandler::getInstance().get(), "");
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("holds a control character"), std::string::npos) << lines[0];
        // The log never holds an address.
        EXPECT_EQ(lines[0].find("example"), std::string::npos) << lines[0];
    }
    putOnPasteboard(ConfigurationKeys::userEmail, "ann@example.org");
    EXPECT_EQ(UserGlobalServiceHandler::getInstance().get(), "ann@example.org");
}

TEST_F(ConfigurationStoresTest, WritingTheEmptyStringLeavesAnEmptyValue)
{
    StudentGlobalServiceHandler::getInstance().set("[{\"name\":\"A\"}]");
    StudentGlobalServiceHandler::getInstance().set("");
    EXPECT_EQ(getGlobalValue(ConfigurationKeys::students), "");
    EXPECT_EQ(StudentGlobalServiceHandler::getInstance().get(), "[]");
}

TEST_F(ConfigurationStoresTest, ValuesThatAreNotUtf8AreNotStored)
{
    setGlobalValue(ConfigurationKeys::userEmail, "a@b.c");
    setGlobalValue(ConfigurationKeys::userEmail, "\xFF");
    EXPECT_EQ(getGlobalValue(ConfigurationKeys::userEmail), "a@b.c");

    setLocalValue(ConfigurationKeys::userEmail, "a@b.c");
    setLocalValue(ConfigurationKeys::userEmail, "\xED\xA0\x80");
    EXPECT_EQ(getLocalValue(ConfigurationKeys::userEmail), "a@b.c");
}

TEST_F(ConfigurationStoresTest, LocalValuesAreWrittenThroughAtOnce)
{
    setLocalValue(ConfigurationKeys::userEmail, "\xC3\xA9l\xC3\xA8ve@example.org");
    // A new process reads the file.
    UserDefaults::resetStandardForTesting();
    EXPECT_EQ(getLocalValue(ConfigurationKeys::userEmail), "\xC3\xA9l\xC3\xA8ve@example.org");
}

TEST_F(ConfigurationStoresTest, LocalValuesOfOtherTypesReadAsText)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setInteger(ConfigurationKeys::appUsage, 12);
    EXPECT_EQ(getLocalValue(ConfigurationKeys::appUsage), "12");
    defaults.setObject(ConfigurationKeys::students, nlohmann::json::array({1, 2}));
    EXPECT_EQ(getLocalValue(ConfigurationKeys::students), "");
}

} // namespace
} // namespace quorvane::configuration
