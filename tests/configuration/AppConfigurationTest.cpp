// The facade as the game uses it, with a sibling app played by writing the
// shared pasteboards directly under their fixed names: learners and the
// parent's address arrive, change and leave; the app-usage counter.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "configuration/AppConfiguration.h"
#include "configuration/ConfigurationKeys.h"
#include "configuration/LocalStore.h"
#include "configuration/UserGlobalServiceHandler.h"
#include "configuration/json/exception.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/UserDefaults.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

namespace quorvane::configuration {
namespace {

// Another of the maker's apps on the same machine: it knows only the shared
// names and the list format.
class SiblingApp {
public:
    static constexpr char emailName[] = "com.quorvane.user.email";
    static constexpr char studentsName[] = "com.quorvane.students";

    void shareEmail(const std::string& email) { write(emailName, email); }
    void shareStudents(const std::string& json) { write(studentsName, json); }
    std::optional<std::string> sharedStudents() const { return read(studentsName); }
    std::optional<std::string> sharedEmail() const { return read(emailName); }

private:
    static void write(const std::string& name, const std::string& value)
    {
        auto pasteboard = Pasteboard::pasteboardWithName(name, true);
        pasteboard->setPersistent(true);
        pasteboard->setValue(value, name);
    }
    static std::optional<std::string> read(const std::string& name)
    {
        auto pasteboard = Pasteboard::pasteboardWithName(name, false);
        return pasteboard ? pasteboard->dataForPasteboardType(name) : std::nullopt;
    }
};

class AppConfigurationTest : public TestEnvironment {
protected:
    // The next launch of this app: the user defaults are read from the file.
    void relaunch() { UserDefaults::resetStandardForTesting(); }

    void load()
    {
        testing::internal::CaptureStdout();
        config.load();
        testing::internal::GetCapturedStdout();
    }

    std::vector<std::string> activeNames()
    {
        std::vector<std::string> names;
        for (const StudentRecord& student : config.getStudents()) {
            if (student.active) {
                names.push_back(student.name);
            }
        }
        return names;
    }

    AppConfiguration& config = AppConfiguration::getInstance();
    SiblingApp sibling;
};

TEST_F(AppConfigurationTest, ANewDeviceHasNothing)
{
    load();
    EXPECT_TRUE(config.getStudents().empty());
    EXPECT_EQ(config.getUserEmail(), "");
    EXPECT_TRUE(config.isFirstLaunch());
    config.incrementAppUsage();
    EXPECT_EQ(getLocalValue("com.quorvane.app.usage"), "1");
    EXPECT_FALSE(config.isFirstLaunch());
    // The counter stays with this app.
    EXPECT_EQ(Pasteboard::pasteboardWithName("com.quorvane.app.usage", false), nullptr);
}

TEST_F(AppConfigurationTest, LearnersArriveChangeAndLeaveFromASibling)
{
    sibling.shareStudents(R"([{"name":"Mia","grade":"2","grade_id":2,"active":true,"deleted":false},)"
                          R"({"name":"Leo","grade":"K","grade_id":0,"active":false,"deleted":false}])");
    relaunch();
    load();
    std::vector<StudentRecord> expected{{"Mia", "2", 2, true, false}, {"Leo", "K", 0, false, false}};
    EXPECT_EQ(config.getStudents(), expected);

    // The sibling moves Mia up a grade and makes Leo the active learner.
    sibling.shareStudents(
        R"([{"name":"Mia","grade":"3","grade_id":3},{"grade_id":0,"name":"Leo","grade":"K","active":true}])");
    load();
    expected = {{"Mia", "3", 3, false, false}, {"Leo", "K", 0, true, false}};
    EXPECT_EQ(config.getStudents(), expected);

    // The sibling deletes Leo: the record stays, marked deleted.
    sibling.shareStudents(R"([{"name":"Mia","grade":"3","grade_id":3,"active":true},)"
                          R"({"name":"Leo","grade":"K","grade_id":0,"deleted":true}])");
    load();
    expected = {{"Mia", "3", 3, true, false}, {"Leo", "K", 0, false, true}};
    EXPECT_EQ(config.getStudents(), expected);

    // And the family's list is cleared.
    sibling.shareStudents("[]");
    load();
    EXPECT_TRUE(config.getStudents().empty());
}

TEST_F(AppConfigurationTest, TheSiblingSeesThisAppsChanges)
{
    sibling.shareStudents(R"([{"name":"Mia","grade":"2","grade_id":2,"active":true}])");
    load();
    config.addOrUpdateStudent("Z\xC3\xA9lie", "1", 1);
    ASSERT_TRUE(sibling.sharedStudents().has_value());
    EXPECT_NE(sibling.sharedStudents()->find("\"name\":\"Z\xC3\xA9lie\""), std::string::npos);
    EXPECT_EQ(activeNames(), std::vector<std::string>{"Z\xC3\xA9lie"});

    config.removeStudent("Z\xC3\xA9lie", "1", 1);
    EXPECT_EQ(activeNames(), std::vector<std::string>{"Mia"});

    config.setUserEmail("parent@example.org");
    EXPECT_EQ(sibling.sharedEmail(), "parent@example.org");
}

TEST_F(AppConfigurationTest, TheParentsAddressArrivesChangesAndLeaves)
{
    load();
    EXPECT_EQ(config.getUserEmail(), "");

    // Before any load, an empty local copy falls back to the shared one.
    sibling.shareEmail("first@example.org");
    EXPECT_EQ(config.getUserEmail(), "first@example.org");
    load();
    EXPECT_EQ(getLocalValue("com.quorvane.user.email"), "first@example.org");

    sibling.shareEmail("second@example.org");
    EXPECT_EQ(config.getUserEmail(), "first@example.org");
    load();
    EXPECT_EQ(config.getUserEmail(), "second@example.org");

    // An empty shared copy keeps the address this app has.
    sibling.shareEmail("");
    load();
    EXPECT_EQ(config.getUserEmail(), "second@example.org");

    // The sibling clears it: the marker wins over the local address.
    sibling.shareEmail("email_removed");
    load();
    EXPECT_EQ(config.getUserEmail(), "email_removed");
    EXPECT_EQ(getLocalValue("com.quorvane.user.email"), "email_removed");
}

// A shared value longer than an address is no address: it never reaches
// this app's settings (written whole with every setting), and a copy taken
// before such values were refused is forgotten at the next load. Each such
// value, one that is not UTF-8 and one holding a control character, is
// named once however often it is read.
TEST_F(AppConfigurationTest, ASharedValueThatIsNoAddressNeverReachesTheSettings)
{
    const std::string longest = std::string(242, 'a') + "@example.org";
    ASSERT_EQ(longest.size(), UserGlobalServiceHandler::kMaxAddressBytes);
    struct Case {
        const char* title;
        std::string shared;
        std::string address;
    };
    const Case cases[] = {
        {"the longest address", longest, longest},
        {"a byte longer", "a" + longest, ""},
        {"three megabytes", std::string(3000000, 'a') + "@example.org", ""},
        {"not UTF-8", "ann\xFF@example.org", ""},
        {"a NUL", std::string("nul\0kid@example.org", 20), ""},
        {"a right-to-left override", "\xE2\x80\xAEgro.elpmaxe@tnerap", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        setLocalValue(ConfigurationKeys::userEmail, "");
        sibling.shareEmail(c.shared);
        test::LogCapture log;
        for (int use = 0; use < 3; ++use) {
            load();
            EXPECT_EQ(config.getUserEmail(), c.address);
        }
        EXPECT_EQ(getLocalValue(ConfigurationKeys::userEmail), c.address);
        EXPECT_LT(UserDefaults::standardUserDefaults().fileText().size(), 1024u);
        std::size_t named = 0;
        for (const auto& line : log.lines()) {
            named += line.find(SiblingApp::emailName) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(named, c.address.empty() ? 1u : 0u);
    }

    // A copy with a control character in it is forgotten too.
    setLocalValue(ConfigurationKeys::userEmail, "ann@example.org\nBcc: x@example.org");
    load();
    EXPECT_EQ(getLocalValue(ConfigurationKeys::userEmail), "");

    setLocalValue(ConfigurationKeys::userEmail, std::string(3000000, 'a') + "@example.org");
    relaunch();
    load();
    EXPECT_EQ(config.getUserEmail(), "");
    relaunch();
    EXPECT_EQ(getLocalValue(ConfigurationKeys::userEmail), "") << "forgotten in the file too";
}

TEST_F(AppConfigurationTest, ClearingTheAddressStoresTheMarkerInBothStores)
{
    config.setUserEmail("parent@example.org");
    config.setUserEmail("");
    EXPECT_EQ(getLocalValue("com.quorvane.user.email"), "email_removed");
    EXPECT_EQ(sibling.sharedEmail(), "email_removed");
    EXPECT_EQ(config.getUserEmail(), "email_removed");
}

TEST_F(AppConfigurationTest, AFailedLoadHasCopiedTheAddressOnly)
{
    config.addOrUpdateStudent("Mia", "2", 2);
    sibling.shareEmail("parent@example.org");
    sibling.shareStudents("[{\"name\":\"Leo\",\"grade_id\":\"2\"}]");
    EXPECT_THROW(config.load(), json::invalid_type_cast);
    EXPECT_EQ(config.getUserEmail(), "parent@example.org");
    EXPECT_EQ(config.getStudents(), (std::vector<StudentRecord>{{"Mia", "2", 2, true, false}}));
}

struct UsageCount {
    std::string stored;
    std::string next;
};

class AppUsageCounter : public TestEnvironment, public testing::WithParamInterface<UsageCount> {};

TEST_P(AppUsageCounter, CountsOnFromTheLeadingDigits)
{
    setLocalValue(ConfigurationKeys::appUsage, GetParam().stored);
    AppConfiguration::getInstance().incrementAppUsage();
    EXPECT_EQ(getLocalValue(ConfigurationKeys::appUsage), GetParam().next);
    EXPECT_FALSE(AppConfiguration::getInstance().isFirstLaunch());
}

INSTANTIATE_TEST_SUITE_P(Texts, AppUsageCounter,
                         testing::Values(UsageCount{"", "1"}, UsageCount{"1", "2"}, UsageCount{"41", "42"},
                                         UsageCount{"007", "8"}, UsageCount{"7 runs", "8"}, UsageCount{"abc", "1"},
                                         UsageCount{"-3", "1"}, UsageCount{"2147483646", "2147483647"},
                                         // The count stops at the 32-bit maximum instead of overflowing.
                                         UsageCount{"2147483647", "2147483647"},
                                         UsageCount{"99999999999999999999999", "2147483647"}));

} // namespace
} // namespace quorvane::configuration
