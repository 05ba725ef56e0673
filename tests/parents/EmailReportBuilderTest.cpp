// One learner's progress-report e-mail: the week's play time and the
// conquering flag, the unsubscribe token, the rows handed to the template,
// HTML escaping, the shipped template rendered whole, and how well each of
// its texts stands out from what lies behind it.
#include "parents/EmailReportBuilder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "data/model/GamePlay.h"
#include "data/model/SkillTypeAddition.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/ServerSettingsFactory.h"
#include "equations/EquationStoreFixture.h"
#include "parents/EmailAddressCheck.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/CalendarClock.h"
#include "platform/foundation/FileLocations.h"
#include "support/EmailTextContrast.h"

namespace quorvane {
namespace {

using std::chrono::seconds;

// The week's length comes from the builder itself, so the boundary cases below move with it.
constexpr std::int64_t kWeek = EmailReportBuilder::kReportWindowSeconds;

// The remote settings' built-in threshold of 10 minutes.
class TenMinuteSettings : public ServerSettings {
public:
    // A threshold of 10 minutes: 600 s of play is where the report turns to "conquering".
    int getConqueringThreshold() const override { return 10; }
};

// Renders one value per line, so a test reads what the template was given.
constexpr const char* kProbeTemplate =
    "{{duration}}\n"
    "{{#isConquering}}conquering{{/isConquering}}"
    "{{^isConquering}}not conquering{{/isConquering}}\n"
    "{{name}}\n"
    "{{unsubscribe}}\n"
    "{{#doingWellIn}}{{label}}{{#accuracy}} {{accuracy}}{{/accuracy}};{{/doingWellIn}}\n"
    "{{#strugglingIn}}{{label}}{{#accuracy}} {{accuracy}}{{/accuracy}};{{/strugglingIn}}\n"
    "{{#notStarted}}{{label}};{{/notStarted}}";

class EmailReportBuilderTest : public EquationStoreFixture {
protected:
    void SetUp() override
    {
        EquationStoreFixture::SetUp();
        // The factory is installed before the shared instance is reset, so the next read builds
        // TenMinuteSettings. TearDown undoes both steps in the same order.
        ServerSettingsFactory::slot.install([] { return std::make_unique<TenMinuteSettings>(); });
        ServerSettings::resetSharedInstanceForTesting();
        // `now` is read once. Every play date is measured back from it, so a `startAgo` of kWeek
        // lands exactly on the window's start.
        now = CalendarClock::now();
        ann = student(1);
        ann->setFirstname(std::string("Ann"));
        other = student(2);
        save();
    }

    void TearDown() override
    {
        // Removing the override and resetting again keeps later tests from seeing the 10-minute
        // settings.
        ServerSettingsFactory::slot.install(nullptr);
        ServerSettings::resetSharedInstanceForTesting();
        EquationStoreFixture::TearDown();
    }

    // A play of the learner that started `startAgo` seconds before now and
    // lasted `duration` seconds; unfinished plays have no end date.
    void play(const std::shared_ptr<Student>& of, std::int64_t startAgo, std::int32_t duration, bool finished = true)
    {
        auto row = GamePlay::createManagedObjectInContext(context);
        // Play ids count up from 1 within each test, so every row has its own id.
        row->setEntityId(++lastPlayId);
        row->setStudent(of);
        row->setStartDate(now - seconds(startAgo));
        // Only a finished play gets an end date, at start plus duration. An unfinished play keeps
        // its duration but has no end.
        if (finished) {
            row->setEndDate(now - seconds(startAgo) + seconds(duration));
        }
        row->setDuration(duration);
        save();
    }

    // The probe template's lines for Ann.
    std::vector<std::string> probe(const std::string& address = "a@b.co")
    {
        // List id "abc" goes into the unsubscribe token. The subscription is built with offers
        // off.
        const auto report =
            EmailReportBuilder("abc").buildReportFor(*ann, kProbeTemplate, EmailSubscription(address, false));
        std::vector<std::string> lines;
        std::string line;
        // Appending "\n" flushes the last line. The seven-line probe template therefore always
        // gives seven entries, empty lists included.
        for (char c : report.email + "\n") {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        return lines;
    }

    // Ann's addition skills: one doing well (82.4), one struggling (41.5)
    // and two not started.
    void giveAnnASkillInEachGroup()
    {
        // One domain and one topic with sequence 1, so the topic's name "Addition" heads each
        // detail row.
        const auto numbers = domain(1);
        auto addition = topic(10, numbers, "ADD", "A");
        addition->setName(std::string("Addition"));
        addition->setSequence(1);
        const struct {
            int id;
            const char* name;
            const char* status;
            double accuracy;
        } skills[] = {
            {1, "Addition within 10", RecordStatus::COMPLETED, 82.4},
            {2, "Addition within 20", RecordStatus::IN_PROGRESS, 41.5},
            {3, "Addition within 30", RecordStatus::NOT_STARTED, 0},
            {4, "Addition within 40", RecordStatus::NOT_STARTED, 0},
        };
        // Each skill gets a skill type with the same id and a summary for Ann carrying its status
        // and accuracy. The not-started skills carry accuracy 0.
        for (const auto& made : skills) {
            auto row = skill(made.id, addition);
            row->setName(std::string(made.name));
            summary(ann, skillType<SkillTypeAddition>(made.id, row, made.id), made.status)->setAccuracy(made.accuracy);
        }
        save();
    }

    std::shared_ptr<Student> ann;
    std::shared_ptr<Student> other;
    CalendarClock::Date now;
    int lastPlayId = 0;
};

TEST_F(EmailReportBuilderTest, OnlyFinishedPlaysOfTheLastSevenDaysCountTowardsTheMinutes)
{
    // Of these four plays only the first counts. The second starts one second before the window,
    // the third has no end date, and the fourth belongs to the other learner.
    const struct {
        const char* name;
        std::int64_t startAgo;
        std::int32_t duration;
        bool finished;
        bool ofAnn;
    } plays[] = {
        {"599 s yesterday", 24 * 3600, 599, true, true},
        {"started 7 days and 1 s ago", kWeek + 1, 300, true, true},
        {"still running", 3600, 400, false, true},
        {"another learner's", 3600, 900, true, false},
    };
    for (const auto& made : plays) {
        play(made.ofAnn ? ann : other, made.startAgo, made.duration, made.finished);
    }
    const auto lines = probe();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "9.99") << "599 s are 9.98... minutes, rounded away from zero";
    EXPECT_EQ(lines[1], "not conquering");

    // One more second, on a play that started exactly 7 days ago.
    play(ann, kWeek, 1);
    const auto conquering = probe();
    EXPECT_EQ(conquering[0], "10");
    EXPECT_EQ(conquering[1], "conquering") << "600 s reach the 10-minute threshold";
}

TEST_F(EmailReportBuilderTest, ALearnerWithoutPlaysOrRowsGetsZeroAndEmptyLists)
{
    // An empty learner gives duration "0", "not conquering", the name, the token and three empty
    // list lines.
    const auto lines = probe();
    const std::vector<std::string> expected = {
        "0", "not conquering", "Ann", EmailReportBuilder::unsubscribeToken("a@b.co", "abc"), "", "", ""};
    EXPECT_EQ(lines, expected);
}

TEST_F(EmailReportBuilderTest, TheUnsubscribeTokenIsTheWrittenJsonObjectInBase64)
{
    // A fixed expected value pins the exact JSON text that is encoded, spacing included.
    EXPECT_EQ(EmailReportBuilder::unsubscribeToken("a@b.co", "abc"), "eyJlbWFpbCI6ImFAYi5jbyIsICJsaXN0IjogImFiYyJ9");
    // Addresses a template replacement would break still give one object of
    // exactly the two members.
    for (const std::string& address : {std::string("a\"b@c.d"), std::string("back\\slash@c.d"),
                                       std::string("\u00e9l\u00e8ve@\u00e9cole.fr"), std::string("x##email##@y.z")}) {
        SCOPED_TRACE(address);
        const auto decoded = Base64::decode(EmailReportBuilder::unsubscribeToken(address, "abc"));
        ASSERT_TRUE(decoded.has_value());
        const auto object = nlohmann::json::parse(*decoded);
        // Exactly two members each time: no address adds or splits a member.
        EXPECT_EQ(object.size(), 2u);
        EXPECT_EQ(object.at("email"), address);
        EXPECT_EQ(object.at("list"), "abc");
    }
}

// The unsubscribe page reads the token from its query as every page does,
// '+' as a blank and %XX as its byte: the link in the shipped template must
// give it back the token whole, whatever Base64 made of the address.
TEST_F(EmailReportBuilderTest, TheUnsubscribeLinkGivesThePageTheWholeToken)
{
    // The shipped template, read from the test bundle.
    const auto text = FileLocations::readFile(std::filesystem::path(QUORVANE_TEST_BUNDLE) / "Assets/email/email.html");
    ASSERT_TRUE(text.has_value());
    const std::string page = "https://mail.example.org/lists/stop";
    const struct {
        const char* address;
        const char* marks; // what the plain token holds that a query would misread
    } cases[] = {
        {"parent@example.com", ""},
        {"a~b@example.com", "+"},
        {"a~ab?@example.com", "+/="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        ASSERT_TRUE(EmailAddressCheck::isValid(c.address));
        const std::string token = EmailReportBuilder::unsubscribeToken(c.address, "list-7");
        for (const char* mark = c.marks; *mark != '\0'; ++mark) {
            ASSERT_NE(token.find(*mark), std::string::npos) << "the case no longer holds " << *mark;
        }
        const auto report =
            EmailReportBuilder("list-7", page).buildReportFor(*ann, *text, EmailSubscription(c.address, false));
        // The query is cut out between `href="<page>?` and the next double quote.
        const std::string start = "href=\"" + page + "?";
        const auto begin = report.email.find(start);
        ASSERT_NE(begin, std::string::npos) << report.email;
        const auto end = report.email.find('"', begin + start.size());
        ASSERT_NE(end, std::string::npos);
        const std::string query = report.email.substr(begin + start.size(), end - begin - start.size());
        // rfind with position 0 tests that the query starts with "token=".
        ASSERT_EQ(query.rfind("token=", 0), 0u) << query;
        // The search starts at index 6, past "token=", so only the value is checked for a raw '+',
        // '/', '=' or blank.
        EXPECT_EQ(query.find_first_of("+/= ", 6), std::string::npos) << query;
        httplib::Params read;
        // httplib's own query parser decodes the text the same way the page reads it: '+' as a
        // blank and %XX as its byte.
        httplib::detail::parse_query_text(query, read);
        ASSERT_EQ(read.count("token"), 1u) << query;
        EXPECT_EQ(read.find("token")->second, token);
    }
}

TEST_F(EmailReportBuilderTest, TheTemplateGetsTheDetailRowsOfTwoGroupsAndTheSummaryOfTheThird)
{
    giveAnnASkillInEachGroup();
    const auto lines = probe();
    ASSERT_EQ(lines.size(), 7u);
    // Accuracies 82.4 and 41.5 appear rounded to 82 and 42. Each group's line starts with the
    // topic's label.
    EXPECT_EQ(lines[4], "Addition;Addition within 10 82;");
    EXPECT_EQ(lines[5], "Addition;Addition within 20 42;");
    // The two not-started skills come as one row, "Addition within 30, 40", after the topic's
    // label.
    EXPECT_EQ(lines[6], "Addition within 30, 40;");
}

TEST_F(EmailReportBuilderTest, ValuesAreHtmlEscaped)
{
    ann->setFirstname(std::string("<b>&"));
    save();
    // The address also carries a quote and angle brackets. Only the name's line is checked here.
    const auto lines = probe("x\"<y>@z.co");
    EXPECT_EQ(lines[2], "&lt;b&gt;&amp;");
}

TEST_F(EmailReportBuilderTest, TheShippedTemplateRendersEveryPartForAParent)
{
    const auto text = FileLocations::readFile(std::filesystem::path(QUORVANE_TEST_BUNDLE) / "Assets/email/email.html");
    ASSERT_TRUE(text.has_value());
    // Triple braces and "{{&" are the template's unescaped output forms. The others would load
    // content from outside the message.
    for (const char* forbidden : {"{{{", "{{&", "<script", "<img", "src=", "url(", "@import", "<link"}) {
        SCOPED_TRACE(forbidden);
        EXPECT_EQ(text->find(forbidden), std::string::npos) << "values stay escaped; nothing is loaded from outside";
    }
    ann->setFirstname(std::string("<b>&"));
    // 1200 s of play one hour ago is 20 minutes.
    play(ann, 3600, 1200);
    const auto report = EmailReportBuilder("abc").buildReportFor(*ann, *text, EmailSubscription("a@b.co", false));
    const auto& html = report.email;
    EXPECT_NE(html.find("&lt;b&gt;&amp;"), std::string::npos);
    EXPECT_EQ(html.find("<b>&"), std::string::npos);
    EXPECT_NE(html.find(">20 <"), std::string::npos) << "the week's minutes";
    EXPECT_NE(html.find("token=eyJlbWFpbCI6ImFAYi5jbyIsICJsaXN0IjogImFiYyJ9\""), std::string::npos);
    EXPECT_EQ(html.find("{{"), std::string::npos);
    EXPECT_EQ(report.student, ann);
}

// Every text of the shipped e-mail, in each of its forms (a week with a skill
// in each group and a conquering time, and an empty week), reaches a
// contrast of 4.5:1 against what it is drawn on; every text colour the
// template names is among those measured.
TEST_F(EmailReportBuilderTest, EveryTextOfTheEmailStandsOutFromItsBackground)
{
    // The 4.5:1 minimum ratio every text is held to.
    constexpr double kLeastContrast = 4.5;
    const auto text = FileLocations::readFile(std::filesystem::path(QUORVANE_TEST_BUNDLE) / "Assets/email/email.html");
    ASSERT_TRUE(text.has_value());
    std::set<std::string> colours; // every "color:" the template names
    // Every "color:" the template names is collected, skipping "-color:" properties such as
    // background-color. The value starts 6 characters on and ends at ';' or '"'.
    for (auto at = text->find("color:"); at != std::string::npos; at = text->find("color:", at + 1)) {
        if (at == 0 || ((*text)[at - 1] != '-')) {
            colours.insert(test::trimmedText(text->substr(at + 6, text->find_first_of(";\"", at) - at - 6)));
        }
    }
    // The empty week is rendered before any skill or play exists, and the full week after. Between
    // them both forms of each conditional section are measured.
    const auto emptyWeek = EmailReportBuilder("abc").buildReportFor(*ann, *text, EmailSubscription("a@b.co", false));
    giveAnnASkillInEachGroup();
    play(ann, 3600, 1200);
    const auto fullWeek = EmailReportBuilder("abc").buildReportFor(*ann, *text, EmailSubscription("a@b.co", false));
    std::set<std::string> measured;
    std::size_t texts = 0;
    for (const auto* report : {&emptyWeek, &fullWeek}) {
        for (const test::EmailText& found : test::textsOfEmail(report->email)) {
            SCOPED_TRACE("\"" + found.text.substr(0, 60) + "\" in " + found.color + " on " + found.background
                         + (found.opacity < 1.0 ? " faded to " + std::to_string(found.opacity) : ""));
            EXPECT_GE(test::contrastOf(found), kLeastContrast);
            measured.insert(found.color);
            ++texts;
        }
    }
    // At least 20 texts measured, so a scan that finds too few texts fails.
    EXPECT_GE(texts, 20u);
    std::vector<std::string> unmeasured;
    // set_difference needs sorted ranges, which both std::set containers give.
    std::set_difference(colours.begin(), colours.end(), measured.begin(), measured.end(),
                        std::back_inserter(unmeasured));
    EXPECT_EQ(unmeasured, std::vector<std::string>{}) << "a text colour no text was measured in";
}

TEST_F(EmailReportBuilderTest, BuildReportsRendersOneReportPerLearnerFromTheBundledTemplate)
{
    // A one-line template is written into the fixture's bundle directory, which buildReports reads
    // the template from.
    std::filesystem::create_directories(bundle / "Assets" / "email");
    ASSERT_TRUE(FileLocations::writeFileAtomically(bundle / "Assets" / "email" / "email.html", "[{{name}}]"));
    other->setFirstname(std::string("Bo"));
    save();
    // Both learners get a report, Ann first and Bo second.
    const auto reports = EmailReportBuilder().buildReports(EmailSubscription("a@b.co", true));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].email, "[Ann]");
    EXPECT_EQ(reports[1].email, "[Bo]");
}

} // namespace
} // namespace quorvane
