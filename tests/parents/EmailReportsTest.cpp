// The e-mail reports against a loopback fake of the message queue: the
// sign-up and report messages as the queue's consumer reads them, the
// weekly rule on the manual clock, and what every failure leaves behind.
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/foundation/FileLocations.h"
#include <nlohmann/json.hpp>

#include "board/MultiPlayerResultLayer.h"
#include "configuration/AppConfiguration.h"
#include "data/model/Student.h"
#include "data/model/User.h"
#include "data/model/UserEmailLog.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/ServerSettingsFactory.h"
#include "data/settings/Session.h"
#include "data/util/DeviceRegionUtil.h"
#include "menus/DefaultResultLayer.h"
#include "parents/DeploymentSettings.h"
#include "parents/EmailAddressCheck.h"
#include "parents/EmailReportSender.h"
#include "parents/EmailSubscriptionManager.h"
#include "parents/ParentsRegistration.h"
#include "parents/QueueMessages.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/JsonNesting.h"
#include "platform/services/HttpClient.h"
#include "shell/startup/EventTracker.h"
#include "shell/startup/LaunchHooks.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/ReportMessage.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

// The queue account, which appears as the first path segment of every queue request.
constexpr const char* kAccount = "123456789012";
constexpr const char* kAddress = "parent@example.com";
// The time between two weekly reports. The weekly tests advance the manual clock by this amount.
constexpr double kReportWeek = UserEmailLog::kSecondsBetweenReports;
// The longest time, in seconds, that `settle` and TearDown wait for the HTTP client to go idle.
constexpr double kAnswerWait = 30.0;
// The shortest timeout a deployment may ask for.
constexpr double kShortTimeout = DeploymentSettings::kMinRequestTimeoutSeconds;
// Held far past the timeout and let go once the client gave up, so the
// timeout wins however slowly the client's thread runs.
constexpr std::chrono::milliseconds kHeldAnswer{std::chrono::seconds(120)};

// The remote settings' built-in texts that the messages use.
class ReportSettings : public ServerSettings {
public:
    // List ids for a sign-up with and without offers. In the subject format, "%@" is replaced by
    // the learner's first name.
    std::string getSubscribedWithOffersListId() const override { return "Reports & Updates"; }
    std::string getSubscribedWithoutOffersListId() const override { return "Reports only"; }
    std::string getProgressReportEmailSubjectFormat() const override { return "Numblewick Progress Report of %@"; }
};

// Splits on '\n'. A trailing newline adds no empty last line, because getline stops at the end.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

std::string field(const LoopbackServer::Received& request, const std::string& name)
{
    const auto found = request.params.find(name);
    // A missing field reads "<missing>", so a failed comparison prints a clear value instead of an
    // empty string.
    return found == request.params.end() ? std::string("<missing>") : found->second;
}

// The learner a report message is about: its subject's last word.
std::string reportLearner(const LoopbackServer::Received& post)
{
    const auto lines = linesOf(field(post, "MessageBody"));
    // The third line of a report body is its subject, and the learner's name follows its last
    // blank. A body of fewer than three lines gives a marker instead.
    return lines.size() < 3 ? std::string("<no subject>") : lines[2].substr(lines[2].rfind(' ') + 1);
}

class EmailReportsTest : public StoreTestFixture {
protected:
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        // The seed store holds a parent user with entity id 1 before the store is started.
        buildSeed([](const auto& context) {
            auto parent = User::createManagedObjectInContext(context);
            parent->setEntityId(1);
        });
        context = startStore();
        ServerSettingsFactory::slot.install([] { return std::make_unique<ReportSettings>(); });
        ServerSettings::resetSharedInstanceForTesting();
        // Marked reachable, so sign-ups and reports are sent rather than held back.
        EventTracker::defaultTracker().setIsReachable(true);
        // Where the weekly reports are offered.
        setTimeZone("Asia/Kolkata");
        // The deployment points at the loopback server with a 5 s request timeout.
        writeDeployment(server.url(), 5.0);
        // A template whose rendering the tests can spell out.
        std::filesystem::create_directories(bundle / "Assets" / "email");
        // A template whose rendering is "<p>Hi NAME</p>" plus a newline, which the tests decode
        // and compare.
        ASSERT_TRUE(
            FileLocations::writeFileAtomically(bundle / "Assets" / "email" / "email.html", "<p>Hi {{name}}</p>\n"));
    }

    void TearDown() override
    {
        // Outstanding requests are awaited first, so no answer from this test lands in the next
        // one. The client's timeout then goes back to its default.
        HttpClient::sharedClient().waitUntilIdle(kAnswerWait);
        HttpClient::sharedClient().setTimeout(HttpClient::kDefaultTimeoutSeconds);
        DeploymentSettings::resetForTesting();
        ServerSettingsFactory::slot.install(nullptr);
        ServerSettings::resetSharedInstanceForTesting();
        EventTracker::defaultTracker().setIsReachable(false);
        LaunchHooks::resetForTesting();
        // Both result layers' report senders are cleared.
        DefaultResultLayer::reportSender.reset();
        MultiPlayerResultLayer::reportSender.reset();
        DeviceInfo::resetSources();
        util::resetCachesForTesting();
        StoreTestFixture::TearDown();
    }

    static void setTimeZone(const std::string& zone)
    {
        // Only the time zone is set in the device sources. The caches are reset so the new zone is
        // read at once.
        DeviceInfo::Sources sources;
        sources.timeZoneName = zone;
        DeviceInfo::setSources(sources);
        util::resetCachesForTesting();
    }

    void writeDeployment(const std::string& endpoint, double timeout)
    {
        // The deployment file is written into the documents directory. resetForTesting makes the
        // next read load this new file.
        std::ofstream(documentsDirectory() / DeploymentSettings::kDataFolderFile) << nlohmann::json{
            {"queueEndpoint", endpoint},     {"queueAccount", kAccount},
            {"groupingId", "1234"},          {"supportAddress", "help@example.org"},
            {"unsubscribeListId", "list-7"}, {"requestTimeoutSeconds", timeout}}.dump();
        DeploymentSettings::resetForTesting();
    }

    std::int32_t addLearner(const std::string& firstName)
    {
        auto student = Student::createManagedObjectInContext(context);
        // The id follows any pending objects, so learners added one after another get consecutive
        // ids.
        const std::int32_t id = Student::nextEntityIdAfterPendingInContext(context);
        student->setEntityId(id);
        student->setLogin(firstName);
        student->setFirstname(firstName);
        EXPECT_TRUE(context->save());
        return id;
    }

    // The record as the store holds it now.
    static std::shared_ptr<UserEmailLog> reread(const std::shared_ptr<UserEmailLog>& record)
    {
        // A record without an id looks up id 0.
        return UserEmailLog::findByEntityId(record->entityId().value_or(0));
    }

    // The learner's current week.
    static std::shared_ptr<UserEmailLog> weekOf(std::int32_t learner)
    {
        // Finds the learner's queued record for the address, or creates one.
        return UserEmailLog::findOrCreateQueuedRecord(kAddress, learner);
    }

    // A subscription whose sign-up already went through.
    void storeSubscription(const std::string& address)
    {
        EmailSubscriptions list;
        list.addSubscription(EmailSubscription(address, true));
        // Marked synced, so no sign-up request is sent and only report posts reach the server.
        list.subscriptions.front().isSynced = 1;
        Session::getSharedInstance().setJSONEncodedValue(list, Session::EmailSubscriptionsKey);
    }

    // Lets every request be answered and runs the answers as the main loop would.
    void settle()
    {
        // Each round waits until the HTTP client is idle and then runs the jobs the answers
        // queued. A job may start a further request, such as a report after a sign-up's answer,
        // which the next round lets finish.
        for (int round = 0; round < 4; ++round) {
            ASSERT_TRUE(HttpClient::sharedClient().waitUntilIdle(kAnswerWait));
            runDueJobs();
        }
    }

    std::optional<EmailSubscription> stored()
    {
        const auto list = Session::getSharedInstance().getEmailSubscriptions();
        // The first stored subscription, or nullopt when none is stored.
        return list ? list->getFirst() : std::nullopt;
    }

    std::vector<std::shared_ptr<UserEmailLog>> logRows()
    {
        // All log rows sorted by entityId, so rows[0] is the oldest.
        return UserEmailLog::fetchWithPredicate(std::nullopt, SortDescriptor("entityId"), context, 0);
    }

    // Reports are posted, while sign-ups go as GET requests, so this list holds only reports.
    std::vector<LoopbackServer::Received> posts() const
    {
        std::vector<LoopbackServer::Received> found;
        for (const auto& request : server.received()) {
            if (request.method == "POST") {
                found.push_back(request);
            }
        }
        return found;
    }

    LoopbackServer server;
    std::shared_ptr<ManagedObjectContext> context;
};

TEST_F(EmailReportsTest, SignUpCarriesTheExactBodyToTheListQueue)
{
    struct Case {
        bool offers;
        const char* base64;
    };
    // Fixed expected message bodies, one per list.
    const Case cases[] = {
        {true,
         "UmVwb3J0cyAmIFVwZGF0ZXMKcGFyZW50QGV4YW1wbGUuY29tCmdyb3VwczogTnVtYmxld2ljawppZDogMTIzNApuYW1lOiBTb3VyY2U"
         "gQXBw"},
        // Its padding must reach a form-decoding server as '='.
        {false,
         "UmVwb3J0cyBvbmx5CnBhcmVudEBleGFtcGxlLmNvbQpncm91cHM6IE51bWJsZXdpY2sKaWQ6IDEyMzQKbmFtZTogU291cmNlIEFwcA"
         "=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offers ? "with offers" : "without offers");
        // The count before each case, so exactly one new request is expected.
        const std::size_t before = server.received().size();
        ASSERT_TRUE(EmailSubscriptionManager::defaultManager().subscribeUser(kAddress, c.offers));
        settle();
        const auto received = server.received();
        ASSERT_EQ(received.size(), before + 1);
        const auto& signUp = received.back();
        EXPECT_EQ(signUp.method, "GET");
        EXPECT_EQ(signUp.path, std::string("/") + kAccount + "/subscriber-user-to-list");
        EXPECT_EQ(field(signUp, "Action"), "SendMessage");
        EXPECT_EQ(field(signUp, "Version"), "2012-11-05");
        EXPECT_EQ(field(signUp, "MessageBody"), c.base64);
        // In the raw query the second body's padding appears as %3D%3D, while the first body has
        // no padding.
        const std::string rawPadding = c.offers ? "gQXBw&Version" : "IEFwcA%3D%3D&Version";
        EXPECT_NE(signUp.query.find(rawPadding), std::string::npos) << signUp.query;
        ASSERT_TRUE(stored());
        EXPECT_EQ(stored()->email, kAddress);
        EXPECT_EQ(stored()->isSynced, 1) << "an accepted sign-up is synced";
    }
}

TEST_F(EmailReportsTest, SignUpQueryEscapesEveryBase64Mark)
{
    // "~~~???" is "fn5+Pz8/" in Base64: a plus sign, a slash, and padding below.
    EXPECT_EQ(QueueMessages::signUpQuery("~~~???"), "Action=SendMessage&MessageBody=fn5%2BPz8%2F&Version=2012-11-05");
    // "ab" encodes with one '=' of padding, sent as %3D.
    EXPECT_EQ(QueueMessages::signUpQuery("ab"), "Action=SendMessage&MessageBody=YWI%3D&Version=2012-11-05");
}

TEST_F(EmailReportsTest, EachLearnerGetsOneReportMessageOfFourLines)
{
    addLearner("Ann");
    addLearner("Bo");
    storeSubscription(kAddress);
    // A forced run sends both reports whatever the week's state.
    EmailReportSender().sendReports(true);
    settle();
    const auto sent = posts();
    ASSERT_EQ(sent.size(), 2u);
    std::vector<std::string> subjects;
    for (const auto& post : sent) {
        EXPECT_EQ(post.path, std::string("/") + kAccount + "/send-email-report");
        EXPECT_EQ(field(post, "Action"), "SendMessage");
        EXPECT_EQ(field(post, "Version"), "2012-11-05");
        const auto lines = linesOf(field(post, "MessageBody"));
        // Four lines: sender, recipient, subject and the encoded HTML. The decoded HTML is the
        // template rendered with the name from the subject.
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], "quorvane Team <help@example.org>");
        EXPECT_EQ(lines[1], kAddress);
        subjects.push_back(lines[2]);
        const std::string name = lines[2].substr(lines[2].rfind(' ') + 1);
        EXPECT_EQ(test::decodeReportHtml(lines[3]), "<p>Hi " + name + "</p>\n");
    }
    // Sorted first, because the two posts may arrive in either order.
    std::sort(subjects.begin(), subjects.end());
    EXPECT_EQ(subjects,
              (std::vector<std::string>{"Numblewick Progress Report of Ann", "Numblewick Progress Report of Bo"}));
    // A forced run leaves exactly one alert for the parent.
    const auto alerts = AlertCenter::defaultCenter().pendingAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Reports Sent!");
}

// The list id and the page of the unsubscribe link are the deployment's;
// a file written before the page was a setting keeps today's page.
TEST_F(EmailReportsTest, TheUnsubscribeLinkNamesTheDeploymentsListAndPage)
{
    struct Case {
        const char* name;
        std::optional<std::string> page; // as written in deployment.json
        std::string link;
    };
    // The second case leaves the page out of the file, so the default unsubscribe page is used.
    const Case cases[] = {
        {"the deployment's own page", "https://mail.example.org:8443/lists/stop",
         "https://mail.example.org:8443/lists/stop"},
        {"no page in the file", std::nullopt, "https://reports.example.invalid/unsubscribe"},
    };
    std::filesystem::create_directories(bundle / "Assets" / "email");
    // The template prints only the page and the token, so the decoded body line can be compared
    // whole.
    ASSERT_TRUE(FileLocations::writeFileAtomically(bundle / "Assets" / "email" / "email.html",
                                                   "{{unsubscribeUrl}}?token={{unsubscribe}}"));
    addLearner("Ann");
    storeSubscription(kAddress);
    // The expected token, built from the same JSON text the builder writes, with the deployment's
    // list "list-7".
    const std::string token = Base64::encode(std::string("{\"email\":\"") + kAddress + "\", \"list\": \"list-7\"}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The deployment is rewritten for each case and reset, so the next send reads it.
        nlohmann::json deployment{{"queueEndpoint", server.url()}, {"queueAccount", kAccount},
                                  {"groupingId", "1234"},          {"supportAddress", "help@example.org"},
                                  {"unsubscribeListId", "list-7"}, {"requestTimeoutSeconds", 5}};
        if (c.page) {
            deployment["unsubscribeUrl"] = *c.page;
        }
        std::ofstream(documentsDirectory() / DeploymentSettings::kDataFolderFile) << deployment.dump();
        DeploymentSettings::resetForTesting();
        const std::size_t before = posts().size();
        EmailReportSender().sendReports(true);
        settle();
        ASSERT_EQ(posts().size(), before + 1);
        const auto lines = linesOf(field(posts().back(), "MessageBody"));
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(test::decodeReportHtml(lines[3]), c.link + "?token=" + token);
    }
    // Refused values: a non-https scheme, a query, a fragment, a blank, a quote, a missing host,
    // an empty string and a number.
    for (const nlohmann::json& refused :
         std::vector<nlohmann::json>{"ftp://x.org/stop", "https://x.org/stop?list=1", "https://x.org/stop#top",
                                     "https://x.org/a b", "https://x.org/\"onclick", "https:///stop", "", 7}) {
        SCOPED_TRACE(refused.dump());
        const auto loaded = DeploymentSettings::parse(nlohmann::json{
            {"queueEndpoint", "http://q"},
            {"queueAccount", "1"},
            {"groupingId", "1"},
            {"supportAddress", "h@x.org"},
            {"unsubscribeListId", "l"},
            {"unsubscribeUrl", refused}}.dump());
        EXPECT_FALSE(loaded.settings);
        // The error names the offending key.
        EXPECT_NE(loaded.error.find("\"unsubscribeUrl\""), std::string::npos) << loaded.error;
    }
}

TEST_F(EmailReportsTest, ReportHtmlIsPercentEncodedBeforeBase64)
{
    // The HTML is percent-encoded first and then Base64-encoded.
    EXPECT_EQ(QueueMessages::encodeReportHtml("<p>Hi \xC3\xA9</p>\n"), "JTNDcCUzRUhpJTIwJUMzJUE5JTNDJTJGcCUzRSUwQQ==");
    // Punctuation marks survive the encode and decode round trip unchanged.
    EXPECT_EQ(test::decodeReportHtml(QueueMessages::encodeReportHtml("a+b=c&d!'()*,;:[]_~$-.")),
              "a+b=c&d!'()*,;:[]_~$-.");
}

TEST_F(EmailReportsTest, LineBreaksNeverReachASingleLineOfAMessage)
{
    const auto lines =
        linesOf(QueueMessages::reportBody("quorvane Team <a@b.co>\r\n", "to@b.co\nBcc: x@y.z",
                                          QueueMessages::subject("Report of %@", "Ann\r\nX-Evil: 1"), "<p>\n</p>"));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "to@b.coBcc: x@y.z");
    EXPECT_EQ(lines[2], "Report of AnnX-Evil: 1");
    // The sign-up body keeps five lines even when the address holds a newline.
    EXPECT_EQ(linesOf(QueueMessages::signUpBody("L", "a@b.co\nid: 9", "1234")).size(), 5u);
}

TEST_F(EmailReportsTest, NoFailureLosesTheSubscriptionOrTheWeeksRecord)
{
    enum class Fault { Refused, ServerError, Timeout, EndlessAnswer, HugeDeclaredAnswer };
    struct Case {
        const char* name;
        Fault fault;
    };
    const Case cases[] = {{"refused connection", Fault::Refused},
                          {"server error", Fault::ServerError},
                          {"timeout", Fault::Timeout},
                          {"an answer streamed without end", Fault::EndlessAnswer},
                          {"an answer of 200 MB", Fault::HugeDeclaredAnswer}};
    // Far more than a queue's receipt; an unbounded client would take it all.
    constexpr std::size_t kEndless = 64u * 1024u * 1024u;
    // A declared length of 200 MiB.
    constexpr std::size_t kHuge = 200u * 1024u * 1024u;
    // What a log line may hold: a message with a short prefix of a body.
    constexpr std::size_t kLongestLogLine = 1024;
    const std::int32_t ann = addLearner("Ann");
    const std::string signUpBase64 = Base64::encode(QueueMessages::signUpBody("Reports & Updates", kAddress, "1234"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer failing;
        if (c.fault == Fault::ServerError) {
            failing.answerWith(500);
        }
        if (c.fault == Fault::Timeout) {
            failing.holdAnswerFor(kHeldAnswer);
        }
        if (c.fault == Fault::EndlessAnswer) {
            // The final argument to answerWithFiller: false streams the filler with no declared
            // length, while true declares the length.
            failing.answerWithFiller(200, kEndless, false);
        }
        if (c.fault == Fault::HugeDeclaredAnswer) {
            failing.answerWithFiller(200, kHuge, true);
        }
        // The oversized answers get a 5 s timeout, so the size limit and not the timeout ends
        // them. The other faults get the shortest timeout, so the timeout case ends quickly.
        const bool tooLong = c.fault == Fault::EndlessAnswer || c.fault == Fault::HugeDeclaredAnswer;
        writeDeployment(failing.url(), tooLong ? 5.0 : kShortTimeout);
        // The server is stopped only after its URL was written, so the connection is refused.
        if (c.fault == Fault::Refused) {
            failing.stop();
        }
        // Alerts are cleared and the log captured per case, so each case sees only its own output.
        AlertCenter::defaultCenter().resetForTesting();
        test::LogCapture log;

        ASSERT_TRUE(EmailSubscriptionManager::defaultManager().subscribeUser(kAddress, true));
        settle();
        ASSERT_TRUE(stored());
        EXPECT_EQ(stored()->email, kAddress);
        EXPECT_EQ(stored()->isSynced, 0) << "the sign-up goes again at the next network change";

        // The week's record before the failed send. It must keep its id and queued time and gain
        // one attempt.
        const auto before = weekOf(ann);
        const int attemptsBefore = before->attempts().value_or(0);
        EmailReportSender().sendReports(true);
        settle();
        const auto queued = weekOf(ann);
        EXPECT_EQ(queued->entityId(), before->entityId()) << "the week's record stays queued";
        EXPECT_EQ(queued->queuedTime(), before->queuedTime());
        EXPECT_EQ(queued->attempts().value_or(0), attemptsBefore + 1);
        const auto alerts = AlertCenter::defaultCenter().pendingAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, "Unable to send reports!");

        bool loggedEmailPlaceholder = false;
        int namedTooLong = 0;
        for (const std::string& line : log.lines()) {
            // No log line may hold the address or the start of the sign-up's Base64. Each line
            // stays within 1024 characters.
            EXPECT_EQ(line.find(kAddress), std::string::npos) << line;
            EXPECT_EQ(line.find(signUpBase64.substr(0, 24)), std::string::npos) << line;
            EXPECT_LE(line.size(), kLongestLogLine) << line.substr(0, 200);
            // The address is logged only as the "<email>" placeholder.
            loggedEmailPlaceholder = loggedEmailPlaceholder || line.find("IS EMAIL: <email>") != std::string::npos;
            // Counts the lines that name the 16384-byte cutoff.
            namedTooLong += line.find("longer than 16384 bytes") != std::string::npos ? 1 : 0;
        }
        EXPECT_TRUE(loggedEmailPlaceholder);
        if (tooLong) {
            EXPECT_GE(namedTooLong, 2) << "the sign-up and the report each say why they failed";
            // Less than a quarter of the 64 MiB was served before the client stopped reading.
            EXPECT_LT(failing.fillerSent(), kEndless / 4) << "the answers were cut off as they came";
        }
    }
}

TEST_F(EmailReportsTest, AnAcceptedAnswerReachesTheLogAsAShortEscapedPrefix)
{
    // A receipt still within the queue's bound, with a line break a log
    // reader would take for a line of its own.
    const std::string receipt = "<SendMessageResponse>\nforged log line" + std::string(10 * 1024, 'r') + "</x>";
    server.answerWith(200, receipt);
    addLearner("Ann");
    test::LogCapture log;
    ASSERT_TRUE(EmailSubscriptionManager::defaultManager().subscribeUser(kAddress, true));
    settle();
    EmailReportSender().sendReports(true);
    settle();
    ASSERT_TRUE(stored());
    // The 200 answer, however odd its body, still marks the sign-up synced.
    EXPECT_EQ(stored()->isSynced, 1);
    ASSERT_FALSE(posts().empty());
    int responses = 0;
    for (const std::string& line : log.lines()) {
        EXPECT_NE(line.rfind("forged log line", 0), 0u) << "a body's line break became a log line";
        if (line.rfind("Response: ", 0) == 0) {
            ++responses;
            // Each response line is at most the prefix, kLoggedBodyBytes of body and 40 more
            // characters.
            EXPECT_LE(line.size(), std::string("Response: ").size() + HttpClient::kLoggedBodyBytes + 40) << line;
            // The body's newline appears as a backslash followed by 'n'.
            EXPECT_NE(line.find("<SendMessageResponse>\\nforged"), std::string::npos) << line;
        }
    }
    EXPECT_GE(responses, 2) << "the sign-up's and the report's";
}

TEST_F(EmailReportsTest, WeeklyRuleOnTheGameClock)
{
    struct Case {
        const char* name;
        double wait; // seconds after the first run that queued the week
        bool forced;
        std::size_t reports;
    };
    // One second short of the week sends nothing, the week to the second sends one report, and a
    // forced run 10 s in sends one.
    const Case cases[] = {
        {"a second short of the week", kReportWeek - 1.0, false, 0},
        {"the week to the second", kReportWeek, false, 1},
        {"forced at once", 10.0, true, 1},
    };
    addLearner("Ann");
    storeSubscription(kAddress);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cancelling queued records lets each case start a fresh week.
        UserEmailLog::updateStatusQueuedToCancelled();
        const std::size_t before = posts().size();
        EmailReportSender().sendReports(false); // queues a new week, sends nothing
        settle();
        EXPECT_EQ(posts().size(), before);
        clock().advance(c.wait);
        EmailReportSender().sendReports(c.forced);
        settle();
        EXPECT_EQ(posts().size(), before + c.reports);
    }
}

TEST_F(EmailReportsTest, AnAcceptedReportRestartsTheWeekAndARefusedOneWaitsForTheNextTrigger)
{
    const std::int32_t ann = addLearner("Ann");
    storeSubscription(kAddress);
    EmailReportSender().sendReports(false);
    const auto first = weekOf(ann);

    // The server refuses with 500 once the week is over. The same record stays queued with one
    // attempt.
    server.answerWith(500);
    clock().advance(kReportWeek);
    EmailReportSender().sendReports(false);
    settle();
    ASSERT_EQ(posts().size(), 1u);
    auto queued = weekOf(ann);
    EXPECT_EQ(queued->entityId(), first->entityId());
    EXPECT_EQ(queued->attempts(), 1);

    server.answerWith(200);
    clock().advance(1.0);
    // Simulates the next launch, so the record refused in the previous launch may go again.
    EmailSubscriptionManager::defaultManager().resetLaunchForTesting(); // the next launch
    EmailReportSender().sendReports(false);
    settle();
    ASSERT_EQ(posts().size(), 2u) << "the refused report goes again at the next trigger";
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 2u);
    // rows[0] is the old week, now SENT with a sent time. rows[1] is the new queued week, starting
    // at the moment of acceptance.
    EXPECT_EQ(rows[0]->status(), "SENT");
    EXPECT_TRUE(rows[0]->sentTime());
    EXPECT_EQ(rows[1]->status(), "QUEUED");
    EXPECT_EQ(rows[1]->queuedTime(), UserEmailLog::now()) << "the next week starts at the acceptance";

    // One second short of a week after the acceptance, nothing goes.
    clock().advance(kReportWeek - 1.0);
    EmailReportSender().sendReports(false);
    settle();
    EXPECT_EQ(posts().size(), 2u);
}

// One learner's acceptance must not settle another's report: with the
// answers 200 then 500 the refused learner's week stays queued and goes at
// the next trigger under the same id, and only it goes.
TEST_F(EmailReportsTest, EachLearnersReportIsSettledByItsOwnAnswer)
{
    const std::map<std::string, std::int32_t> learners{{"Ann", addLearner("Ann")}, {"Bo", addLearner("Bo")}};
    storeSubscription(kAddress);
    EmailReportSender().sendReports(false);
    std::map<std::string, std::shared_ptr<UserEmailLog>> weeks;
    for (const auto& [name, id] : learners) {
        weeks[name] = weekOf(id);
    }
    EXPECT_NE(weeks["Ann"]->entityId(), weeks["Bo"]->entityId());
    clock().advance(kReportWeek);

    // The first POST is answered 200 and the second 500. Which learner gets which depends on the
    // send order, so learnerOf reads it from the subject.
    server.answerInTurn({200, 500}, "POST");
    EmailReportSender().sendReports(false);
    settle();
    const auto first = posts();
    ASSERT_EQ(first.size(), 2u);
    const auto learnerOf = [](const LoopbackServer::Received& post) {
        const std::string subject = linesOf(field(post, "MessageBody"))[2];
        return subject.substr(subject.rfind(' ') + 1);
    };
    const std::string accepted = learnerOf(first[0]);
    const std::string refused = learnerOf(first[1]);
    ASSERT_NE(accepted, refused);

    // The accepted learner's record is SENT with its attempts reset to 0.
    const auto settled = reread(weeks[accepted]);
    EXPECT_EQ(settled->status(), "SENT");
    EXPECT_EQ(settled->attempts(), 0);
    const auto next = weekOf(learners.at(accepted));
    EXPECT_NE(next->entityId(), weeks[accepted]->entityId());
    EXPECT_EQ(next->queuedTime(), UserEmailLog::now()) << "the accepted learner's next week starts now";
    const auto waiting = weekOf(learners.at(refused));
    EXPECT_EQ(waiting->entityId(), weeks[refused]->entityId());
    EXPECT_EQ(waiting->status(), "QUEUED");
    EXPECT_EQ(waiting->attempts(), 1);
    EXPECT_EQ(waiting->queuedTime(), weeks[refused]->queuedTime());

    clock().advance(1.0);
    EmailSubscriptionManager::defaultManager().resetLaunchForTesting(); // the next launch
    EmailReportSender().sendReports(false);
    settle();
    const auto again = posts();
    ASSERT_EQ(again.size(), 3u) << "only the refused learner's report goes again";
    EXPECT_EQ(learnerOf(again[2]), refused);
    // The first message attribute carries the report id, which is unchanged on the resend.
    EXPECT_EQ(field(again[2], "MessageAttribute.1.Value.StringValue"),
              field(first[1], "MessageAttribute.1.Value.StringValue"));
    EXPECT_EQ(reread(waiting)->status(), "SENT");
}

// A parent who asked for the reports is told whose went and whose will be
// tried again, by name; "Reports Sent!" only when every one went.
TEST_F(EmailReportsTest, TheParentWhoAskedIsToldWhoseReportsWent)
{
    struct Case {
        const char* name;
        std::vector<int> statuses; // in the order the reports arrive
        const char* title;
    };
    const Case cases[] = {
        {"both accepted", {200, 200}, "Reports Sent!"},
        {"one accepted, one refused", {200, 500}, "Some Reports Sent"},
        {"both refused", {500, 503}, "Unable to send reports!"},
    };
    addLearner("Ann");
    addLearner("Bo");
    storeSubscription(kAddress);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserEmailLog::updateStatusQueuedToCancelled();
        AlertCenter::defaultCenter().resetForTesting();
        const std::size_t before = posts().size();
        server.answerInTurn(c.statuses, "POST");
        EmailReportSender().sendReports(true);
        settle();
        const auto sent = posts();
        ASSERT_EQ(sent.size(), before + 2);
        const auto alerts = AlertCenter::defaultCenter().pendingAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, c.title);
        // The full message is checked only for the mixed case, with the names read from the
        // subjects.
        if (c.statuses[0] == 200 && c.statuses[1] != 200) {
            EXPECT_EQ(alerts[0].message,
                      "We have sent the progress report of " + reportLearner(sent[before]) + ". The report of "
                          + reportLearner(sent[before + 1])
                          + " could not be sent just now; we will try again the next time the game is opened, or "
                            "tap \"Get Report Now!\" to try now.");
        }
    }
}

TEST_F(EmailReportsTest, TheAlertNamesEveryLearnerOnItsSide)
{
    struct Case {
        std::vector<std::string> sent;
        std::vector<std::string> notSent;
        const char* message;
    };
    // One name takes "report", several take "reports", and names are joined by ", " with " and "
    // before the last one. For example: "Bo, Ann and Cy".
    const Case cases[] = {
        {{"Mia", "Bo"},
         {"Ann"},
         "We have sent the progress reports of Mia and Bo. The report of Ann could not be sent just now; we will try "
         "again the next time the game is opened, or tap \"Get Report Now!\" to try now."},
        {{"Mia"},
         {"Bo", "Ann", "Cy"},
         "We have sent the progress report of Mia. The reports of Bo, Ann and Cy could not be sent just now; we will "
         "try again the next time the game is opened, or tap \"Get Report Now!\" to try now."},
        {{"Mia", "Bo"}, {}, EmailReportSender::kSentMessage},
        {{}, {"Mia", "Bo"}, EmailReportSender::kNotSentMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto alert = EmailReportSender::requestedReportsAlert(c.sent, c.notSent);
        EXPECT_EQ(alert.message, c.message);
        EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"});
    }
}

// A report the parent asked for and the queue refused is owed: it goes at
// the next trigger, alone and under its first id, not when its learner's
// week ends, and outside India too, where the weekly run waits.
TEST_F(EmailReportsTest, ARefusedReportGoesAgainAtTheNextTriggerWhereverTheDeviceIs)
{
    const std::map<std::string, std::int32_t> learners{{"Ann", addLearner("Ann")}, {"Bo", addLearner("Bo")}};
    storeSubscription(kAddress);
    // The same run in the reports' time zone and in another one.
    for (const char* zone : {"Asia/Kolkata", "Europe/London"}) {
        SCOPED_TRACE(zone);
        setTimeZone(zone);
        UserEmailLog::updateStatusQueuedToCancelled();
        const std::size_t before = posts().size();
        server.answerInTurn({200, 500}, "POST");
        EmailReportSender().sendReports(true);
        settle();
        const auto first = posts();
        ASSERT_EQ(first.size(), before + 2);
        const std::string refused = reportLearner(first[before + 1]);
        // The refused learner's record stays queued with one attempt and is marked owed.
        const auto owed = UserEmailLog::findQueuedRecord(learners.at(refused));
        ASSERT_TRUE(owed);
        EXPECT_EQ(owed->attempts(), 1);
        EXPECT_TRUE(owed->isOwed());

        // The network's next change in the same launch leaves it: the parent
        // was told the next launch or a tap.
        EmailReportSender().sendReports(false);
        settle();
        ASSERT_EQ(posts().size(), before + 2) << "sent again within the launch that was refused";

        // One minute later and a new launch: the owed report goes even though its week is far from
        // over.
        clock().advance(60.0); // a launch a minute later, the week far from over
        EmailSubscriptionManager::defaultManager().resetLaunchForTesting();
        EmailReportSender().sendReports(false);
        settle();
        const auto again = posts();
        ASSERT_EQ(again.size(), before + 3) << "only the refused report goes again";
        EXPECT_EQ(reportLearner(again.back()), refused);
        EXPECT_EQ(field(again.back(), "MessageAttribute.1.Value.StringValue"),
                  field(first[before + 1], "MessageAttribute.1.Value.StringValue"));
        EXPECT_EQ(reread(owed)->status(), "SENT");

        // Nothing is owed now and no week is over.
        EmailReportSender().sendReports(false);
        settle();
        EXPECT_EQ(posts().size(), before + 3);
    }
}

// A report the queue took but whose answer never came back (the timeout
// here; a closed connection or a kill after the post alike) goes again,
// carrying the id of its first send so the consumer can drop it; each
// learner's report and each week has an id of its own.
TEST_F(EmailReportsTest, AReportSentAgainCarriesTheIdOfItsFirstSend)
{
    addLearner("Ann");
    addLearner("Bo");
    storeSubscription(kAddress);
    // The shortest timeout and an answer held for 120 s: the client gives up while the queue holds
    // the report.
    writeDeployment(server.url(), kShortTimeout);
    server.holdAnswerFor(kHeldAnswer);
    EmailReportSender().sendReports(true);
    settle();
    // The held answers are let go only after the client has already given up.
    server.releaseHeldAnswers();
    clock().advance(1.0);
    // The forced retry one second later sends both reports again with their first ids. A week
    // later the next week's two reports follow, six posts in all.
    EmailReportSender().sendReports(true);
    settle();
    clock().advance(kReportWeek);
    EmailReportSender().sendReports(false);
    settle();

    const auto sent = posts();
    ASSERT_EQ(sent.size(), 6u);
    std::map<std::string, std::vector<std::string>> idsOf; // by subject, in send order
    for (const auto& post : sent) {
        EXPECT_EQ(field(post, "MessageAttribute.1.Name"), "ReportId");
        EXPECT_EQ(field(post, "MessageAttribute.1.Value.DataType"), "String");
        // Ids are grouped by subject line, one list per learner.
        idsOf[linesOf(field(post, "MessageBody"))[2]].push_back(field(post, "MessageAttribute.1.Value.StringValue"));
        EXPECT_EQ(linesOf(field(post, "MessageBody")).size(), 4u) << "the body is as the consumer reads it";
    }
    ASSERT_EQ(idsOf.size(), 2u);
    std::set<std::string> distinct;
    for (const auto& [subject, ids] : idsOf) {
        SCOPED_TRACE(subject);
        ASSERT_EQ(ids.size(), 3u);
        EXPECT_FALSE(ids[0].empty());
        EXPECT_EQ(ids[1], ids[0]) << "the unanswered report sent again";
        EXPECT_NE(ids[2], ids[0]) << "the next week's report";
        distinct.insert(ids.begin(), ids.end());
    }
    // Four distinct ids: each learner's first id and its next week's id.
    EXPECT_EQ(distinct.size(), 4u) << "no two learners share an id";
}

// A store kept from before reports were settled per learner holds one
// queued week without a learner: every learner inherits it, so a week that
// is over sends every report at once, and the old record is retired.
TEST_F(EmailReportsTest, AWeekQueuedBeforeLearnersHadTheirOwnIsHandedToEveryLearner)
{
    addLearner("Ann");
    addLearner("Bo");
    storeSubscription(kAddress);
    // A queued record with no learner, as an older store holds it.
    const auto old = UserEmailLog::createQueuedRequest(kAddress, context);
    ASSERT_FALSE(old->studentId());
    clock().advance(kReportWeek);
    EmailReportSender().sendReports(false);
    settle();
    // The week is over, so both learners' reports go at once.
    EXPECT_EQ(posts().size(), 2u);
    EXPECT_EQ(reread(old)->status(), "CANCELLED");
    std::size_t queued = 0;
    // After the run, every queued row belongs to a learner.
    for (const auto& row : logRows()) {
        queued += row->status() == "QUEUED" ? 1 : 0;
        if (row->status() == "QUEUED") {
            EXPECT_TRUE(row->studentId());
        }
    }
    EXPECT_EQ(queued, 2u) << "one new week per learner";
}

TEST_F(EmailReportsTest, TriggersWhileReportsAreOnTheirWaySendNothingMore)
{
    addLearner("Ann");
    storeSubscription(kAddress);
    EmailReportSender().sendReports(false);
    clock().advance(kReportWeek);
    // The two halves of the split-screen result trigger in one frame.
    EmailReportSender().sendReports(false);
    EmailReportSender().sendReports(false);
    settle();
    EXPECT_EQ(posts().size(), 1u);
    // After settling, no report is counted as still in flight.
    EXPECT_EQ(EmailSubscriptionManager::defaultManager().getReportsInFlight(), 0u);
}

TEST_F(EmailReportsTest, TheQueuedWeekFollowsAChangedAddress)
{
    addLearner("Ann");
    storeSubscription(kAddress);
    // The week is queued under the old address. The subscription then changes before the week
    // ends.
    EmailReportSender().sendReports(false);
    storeSubscription("other@example.org");
    clock().advance(kReportWeek);
    EmailReportSender().sendReports(false);
    settle();
    const auto rows = logRows();
    ASSERT_GE(rows.size(), 1u);
    EXPECT_EQ(rows[0]->email(), "other@example.org");
    ASSERT_EQ(posts().size(), 1u);
    EXPECT_EQ(linesOf(field(posts()[0], "MessageBody"))[1], "other@example.org");
}

TEST_F(EmailReportsTest, ASignUpAnswerAfterAnUnsubscribeIsDropped)
{
    addLearner("Ann");
    ASSERT_TRUE(EmailSubscriptionManager::defaultManager().subscribeUser(kAddress, false));
    // The sign-up has been answered, but its answer's job has not run yet.
    ASSERT_TRUE(HttpClient::sharedClient().waitUntilIdle(kAnswerWait));
    // The answer waits on the main queue while the parent unsubscribes.
    const auto list = Session::getSharedInstance().getEmailSubscriptions();
    ASSERT_TRUE(list);
    EXPECT_TRUE(EmailSubscriptionManager::defaultManager().unSubscribeUser(*list));
    settle();
    EXPECT_FALSE(stored());
    // The late answer starts no report week and sends no report.
    EXPECT_EQ(UserEmailLog::countOfEntities(), 0u) << "no report week starts for a gone address";
    EXPECT_TRUE(posts().empty());
}

TEST_F(EmailReportsTest, UnsubscribingOfflineKeepsTheSubscription)
{
    storeSubscription(kAddress);
    EventTracker::defaultTracker().setIsReachable(false);
    const auto list = Session::getSharedInstance().getEmailSubscriptions();
    ASSERT_TRUE(list);
    // Offline, unsubscribing reports failure and leaves the subscription stored.
    EXPECT_FALSE(EmailSubscriptionManager::defaultManager().unSubscribeUser(*list));
    EXPECT_TRUE(stored());
}

TEST_F(EmailReportsTest, OnlyValidAddressesAreSignedUpWhereverTheyComeFrom)
{
    struct Case {
        std::string address;
        bool valid;
    };
    const Case cases[] = {
        {"parent@example.com", true},
        {"Parent.Name+kids@Mail.Example.co", true},
        {"a_b%c-d@sub-domain.example.info", true},
        {"parent@example.museum", true}, // top-level domains of any length
        {"a@b.family", true},
        // Text a sibling app shared: longer than any address, refused
        // before it is read (a recursive match overflowed the stack).
        {std::string(40000, 'a') + "@example.com", false},
        {"parent@example.c", false},
        {"par ent@example.com", false},
        {"parent@example.com\r\nBcc: x@example.com", false},
        {"parent@example.com\n", false},
        {"parentexample.com", false},
        {"parent@@example.com", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.substr(0, 60));
        EXPECT_EQ(EmailAddressCheck::isValid(c.address), c.valid);
        const std::size_t before = server.received().size();
        // Cleared before each case, so `stored()` reflects only this case.
        Session::getSharedInstance().removeEmailSubscriptions();
        // The address shared by a sibling app arrives through this hook.
        EXPECT_EQ(EmailSubscriptionManager::defaultManager().subscribeUser(c.address, true), c.valid);
        settle();
        EXPECT_EQ(stored().has_value(), c.valid);
        EXPECT_EQ(server.received().size(), before + (c.valid ? 1 : 0));
    }
}

TEST_F(EmailReportsTest, ABadDeploymentFileIsNamedAndSendsNothing)
{
    struct Case {
        const char* text;
        const char* errorPart;
    };
    const Case cases[] = {
        {"not json", "not JSON"},
        {"[]", "not a JSON object"},
        {R"({"queueAccount":"1","groupingId":"1","supportAddress":"s","unsubscribeListId":"l"})", "queueEndpoint"},
        {R"({"queueEndpoint":"ftp://x","queueAccount":"1","groupingId":"1","supportAddress":"s","unsubscribeListId":"l"})",
         "https://"},
        {R"({"queueEndpoint":"https://x","queueAccount":"12a","groupingId":"1","supportAddress":"s","unsubscribeListId":"l"})",
         "queueAccount"},
        {R"({"queueEndpoint":"https://x","queueAccount":"1","groupingId":"","supportAddress":"s","unsubscribeListId":"l"})",
         "groupingId"},
        {R"({"queueEndpoint":"https://x","queueAccount":"1","groupingId":"1","supportAddress":"s"})",
         "unsubscribeListId"},
        {R"({"queueEndpoint":"https://x","queueAccount":"1","groupingId":"1","supportAddress":"s","unsubscribeListId":"l","requestTimeoutSeconds":0})",
         "requestTimeoutSeconds"},
        {R"({"queueEndpoint":"https://x","queueAccount":"1","groupingId":"1","supportAddress":"s","unsubscribeListId":"l","remoteSettings":true})",
         "remoteSettings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto loaded = DeploymentSettings::parse(c.text);
        EXPECT_FALSE(loaded.settings);
        EXPECT_NE(loaded.error.find(c.errorPart), std::string::npos) << loaded.error;
    }
    const auto good = DeploymentSettings::parse(
        R"({"queueEndpoint":"https://q.example.invalid/","queueAccount":"42","groupingId":"7","supportAddress":"s@example.invalid","unsubscribeListId":"l"})");
    ASSERT_TRUE(good.settings);
    // The queue URL joins the endpoint (its trailing slash dropped), the account and the queue
    // name.
    EXPECT_EQ(good.settings->queueUrl("send-email-report"), "https://q.example.invalid/42/send-email-report");
    EXPECT_EQ(good.settings->senderLine(), "quorvane Team <s@example.invalid>");
    EXPECT_EQ(good.settings->remoteSettings, "") << "no source of remote settings unless one is named";
    const auto withSource = DeploymentSettings::parse(
        R"({"queueEndpoint":"https://q.example.invalid","queueAccount":"42","groupingId":"7","supportAddress":"s@example.invalid","unsubscribeListId":"l","remoteSettings":"https://settings.example.invalid/s.json"})");
    ASSERT_TRUE(withSource.settings) << withSource.error;
    EXPECT_EQ(withSource.settings->remoteSettings, "https://settings.example.invalid/s.json");

    // A cut-off file reading "{": the subscription is still stored, unsynced, and no request is
    // sent.
    std::ofstream(documentsDirectory() / DeploymentSettings::kDataFolderFile) << "{";
    DeploymentSettings::resetForTesting();
    ASSERT_TRUE(EmailSubscriptionManager::defaultManager().subscribeUser(kAddress, true));
    settle();
    EXPECT_TRUE(server.received().empty());
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->isSynced, 0);
}

TEST_F(EmailReportsTest, ARequestTimeoutOutsideOneSecondToTwoMinutesIsRefused)
{
    const std::string head =
        R"({"queueEndpoint":"https://x","queueAccount":"1","groupingId":"1","supportAddress":"s","unsubscribeListId":"l",)"
        R"("requestTimeoutSeconds":)";
    struct Case {
        const char* value;
        double accepted; // 0: refused
    };
    // Zero, negatives, overflowing values, NaN, values above 120 or below 1, and a quoted number
    // are refused. Fractional seconds such as 2.5 are kept as given.
    const Case cases[] = {
        {"0.0005", 0}, // would be 0 ms, which curl reads as no timeout
        {"0", 0},      {"-1", 0},  {"1e300", 0}, // would overflow the conversion
        {"1e400", 0},  {"NaN", 0}, {"121", 0},   {"0.999", 0}, {"\"30\"", 0},
        {"1", 1},      {"30", 30}, {"120", 120}, {"2.5", 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto loaded = DeploymentSettings::parse(head + c.value + "}");
        if (c.accepted == 0) {
            EXPECT_FALSE(loaded.settings);
            EXPECT_FALSE(loaded.error.empty());
            continue;
        }
        ASSERT_TRUE(loaded.settings) << loaded.error;
        EXPECT_EQ(loaded.settings->requestTimeoutSeconds, c.accepted);
    }
    // The refusal message spells out the accepted range.
    const auto refused = DeploymentSettings::parse(head + "1e300}");
    EXPECT_NE(refused.error.find("\"requestTimeoutSeconds\" must be a number of seconds from 1 to 120"),
              std::string::npos)
        << refused.error;
}

TEST_F(EmailReportsTest, ADeploymentFileOutsideTheJsonBoundsIsRefusedWithItsErrorLine)
{
    const std::string good =
        R"({"queueEndpoint":"https://x","queueAccount":"1","groupingId":"1","supportAddress":"s","unsubscribeListId":"l")";
    // kMaxDepth + 1 arrays around the "0", one level deeper than allowed.
    std::string deep = "0";
    for (int level = 0; level <= JsonNesting::kMaxDepth; ++level) {
        deep = "[" + deep + "]";
    }
    enum class Kind { Text, Folder, Fifo };
    struct Case {
        const char* name;
        Kind kind;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"larger than 4 MB", Kind::Text,
         good + R"(,"padding":")" + std::string(JsonNesting::kMaxFileBytes, 'p') + "\"}",
         "holds more than 4194304 bytes"},
        {"nested too deep", Kind::Text, good + R"(,"extra":)" + deep + "}", "nests deeper than 16 levels"},
        {"a folder", Kind::Folder, "", "is not a regular file"},
        {"a FIFO with no writer", Kind::Fifo, "", "is not a regular file"},
    };
    const auto file = documentsDirectory() / DeploymentSettings::kDataFolderFile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all clears a folder or FIFO left by the previous case.
        std::filesystem::remove_all(file);
        if (c.kind == Kind::Text) {
            std::ofstream(file, std::ios::binary) << c.text;
        } else if (c.kind == Kind::Folder) {
            std::filesystem::create_directory(file);
        } else {
            // A FIFO with no writer would block a reader that opens it, so the file's type is
            // checked before it is read.
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        }
        DeploymentSettings::resetForTesting();
        test::LogCapture log;
        // Loading refuses the file and logs exactly one error line naming the file and the reason.
        EXPECT_FALSE(DeploymentSettings::current());
        int errorLines = 0;
        for (const std::string& line : log.lines()) {
            errorLines +=
                line.find("Deployment file " + file.string() + " cannot be used: " + c.reason) != std::string::npos ? 1
                                                                                                                    : 0;
        }
        EXPECT_EQ(errorLines, 1) << (log.lines().empty() ? "" : log.lines().front().substr(0, 300));
    }
    std::filesystem::remove_all(file);
    // A small valid file at the same path loads again after the refusals.
    std::ofstream(file, std::ios::binary) << good << "}";
    DeploymentSettings::resetForTesting();
    EXPECT_TRUE(DeploymentSettings::current()) << "the bound leaves a real file alone";
}

TEST_F(EmailReportsTest, TheShippedDeploymentReadsAndPointsAtNoRealHost)
{
    const auto loaded =
        DeploymentSettings::load(std::filesystem::path(QUORVANE_TEST_BUNDLE) / DeploymentSettings::kBundlePath);
    ASSERT_TRUE(loaded.settings) << loaded.error;
    // The shipped endpoint and support address both lie under example.invalid.
    EXPECT_NE(loaded.settings->queueEndpoint.find("example.invalid"), std::string::npos);
    EXPECT_NE(loaded.settings->supportAddress.find("example.invalid"), std::string::npos);
}

// The launch hands the address a sibling app shared to the hook the parents'
// area installs. Whatever the shared address, the parent's choice of offers
// stays, and a sign-up goes only for an address new here.
TEST_F(EmailReportsTest, ASharedAddressKeepsTheParentsChoiceAndSignsUpOnlyANewAddress)
{
    struct Case {
        const char* name;
        std::optional<EmailSubscription> before;
        std::size_t signUps;
        const char* after;
    };
    // Builds a stored subscription with the given address, offer choice and synced flag.
    const auto record = [](const char* address, bool offers, int synced) {
        EmailSubscription made(address, offers);
        made.isSynced = synced;
        return std::optional<EmailSubscription>(made);
    };
    const Case cases[] = {
        {"nothing stored: signed up with offers", std::nullopt, 1,
         R"({"subscriptions":[{"email":"parent@example.com","isSynced":1,"offer":true}]})"},
        {"the same address, signed up, reports only", record(kAddress, false, 1), 0,
         R"({"subscriptions":[{"email":"parent@example.com","isSynced":1,"offer":false}]})"},
        {"the same address, never confirmed: left to the pending sign-ups", record(kAddress, false, 0), 0,
         R"({"subscriptions":[{"email":"parent@example.com","isSynced":0,"offer":false}]})"},
        {"another address, reports only: the new one keeps the choice", record("old@example.org", false, 1), 1,
         R"({"subscriptions":[{"email":"parent@example.com","isSynced":1,"offer":false}]})"},
    };
    // Installs the parents' area hooks on the launch hooks.
    ParentsRegistration::registerEmailReports();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmailSubscriptions list;
        if (c.before) {
            list.addSubscription(*c.before);
        }
        Session::getSharedInstance().setJSONEncodedValue(list, Session::EmailSubscriptionsKey);
        const std::size_t before = server.received().size();
        // The shared address is mixed-case. The stored JSON shows it kept in lower case and marked
        // synced after a sign-up.
        LaunchHooks::shared().subscribeUser("Parent@Example.com", true);
        settle();
        const auto received = server.received();
        ASSERT_EQ(received.size(), before + c.signUps);
        if (c.signUps == 1) {
            // A new address keeps a stored "Reports only" choice, while a first sign-up uses the
            // offered list.
            const std::string list = c.before ? "Reports only" : "Reports & Updates";
            EXPECT_NE(received.back().query.find(
                          QueueMessages::signUpQuery(QueueMessages::signUpBody(list, kAddress, "1234"))),
                      std::string::npos);
        }
        EXPECT_EQ(Session::getSharedInstance().getEmailSubscriptions()->toJSONString(), c.after);
    }
}

// The network's first report at launch comes while the launch's own
// sign-up awaits its answer: the address is signed up once, not twice.
TEST_F(EmailReportsTest, ASignUpAwaitingItsAnswerIsNotSentAgainByThePendingRun)
{
    // The launch's sign-up has been answered, but its job has not run, when the pending run comes.
    ASSERT_TRUE(EmailSubscriptionManager::defaultManager().subscribeUser(kAddress, true));
    ASSERT_TRUE(HttpClient::sharedClient().waitUntilIdle(kAnswerWait));
    EmailSubscriptionManager::defaultManager().subscribePendingUsers();
    settle();
    EXPECT_EQ(server.received().size(), 1u);
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->isSynced, 1);
    // Answered, a still unsynced record goes again with the pending run.
    server.answerWith(500);
    Session::getSharedInstance().subscribeUser(kAddress, true);
    EmailSubscriptionManager::defaultManager().subscribePendingUsers();
    settle();
    EXPECT_EQ(server.received().size(), 2u);
}

// A sibling app removed the address while this device was offline, and the
// week is over: the launch forgets the subscription, and even a stored one
// the launch did not reach gets no report, weekly or asked for.
TEST_F(EmailReportsTest, AnAddressRemovedInASiblingAppGetsNoReportOnlineOrNot)
{
    ParentsRegistration::registerEmailReports();
    addLearner("Ann");
    storeSubscription(kAddress);
    EmailReportSender().sendReports(false);
    clock().advance(kReportWeek);
    // An empty stored address marks the address as removed.
    configuration::AppConfiguration::getInstance().setUserEmail(""); // the removal marker
    // Whether online or offline, unsubscribing forgets the subscription at once. A stored one gets
    // no report, weekly or forced.
    for (const bool reachable : {false, true}) {
        SCOPED_TRACE(reachable ? "online" : "offline");
        EventTracker::defaultTracker().setIsReachable(reachable);
        storeSubscription(kAddress);
        LaunchHooks::shared().unSubscribeUser(*Session::getSharedInstance().getEmailSubscriptions());
        EXPECT_FALSE(stored()) << "forgotten at once";

        storeSubscription(kAddress);
        EmailReportSender().sendReports(false);
        EmailReportSender().sendReports(true);
        settle();
        EXPECT_TRUE(posts().empty());
    }
    // A new address given here lifts the removal.
    configuration::AppConfiguration::getInstance().setUserEmail(kAddress);
    EmailReportSender().sendReports(false);
    settle();
    EXPECT_EQ(posts().size(), 1u);
}

// Reports are offered in India: elsewhere the subscription is kept and the
// weekly run waits; back in India, the waiting week goes.
TEST_F(EmailReportsTest, TheWeeklyRunWaitsOutsideIndiaAndTheSubscriptionStays)
{
    addLearner("Ann");
    storeSubscription(kAddress);
    EmailReportSender().sendReports(false);
    clock().advance(kReportWeek);
    // Outside the reports' time zone, the week that is over waits and the subscription stays
    // stored.
    setTimeZone("Europe/London");
    EmailReportSender().sendReports(false);
    settle();
    EXPECT_TRUE(posts().empty());
    EXPECT_TRUE(stored());
    // Back in the reports' time zone, the waiting week goes.
    setTimeZone("Asia/Kolkata");
    EmailReportSender().sendReports(false);
    settle();
    EXPECT_EQ(posts().size(), 1u);
}

} // namespace
} // namespace quorvane
