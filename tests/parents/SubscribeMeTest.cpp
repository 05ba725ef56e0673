// The report subscription control driven by touches and typing on the
// manual clock, against a loopback fake of the message queue: what it
// checks, stores, posts and shows, and which alert each road ends in.
#include "parents/SubscribeMe.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "OutwardPagesTest.h"
#include "configuration/AppConfiguration.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/CoreDataStore.h"
#include "data/model/Student.h"
#include "data/names/EventNames.h"
#include "data/settings/Session.h"
#include "platform/app/OverlayControlHost.h"
#include "platform/app/OverlayLinkLabel.h"
#include "platform/app/SwitchControl.h"
#include "platform/app/TextField.h"
#include "platform/app/TextView.h"
#include "platform/engine/Label.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/HttpClient.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"

// A namespace of its own: the unity build joins this file with the others.
namespace quorvane::subscribeme {
namespace {

// A bound a loopback answer never nears, even on a loaded machine.
constexpr double kQueueWait = 30.0;
constexpr const char* kTyped = "Parent@Example.COM";
constexpr const char* kStored = "parent@example.com";

// Fixture that points the queue at a loopback server, gives the control a mail template, and
// records every raised event that carries a payload in `events`. Each test starts from the base
// class's fresh page state.
class SubscribeMeTest : public OutwardPagesTest {
protected:
    // Order matters here: the base setup runs first, then the settings file is written, then the
    // settings are reset so they are read again from that file and not from a copy an earlier test
    // left cached.
    void SetUp() override
    {
        OutwardPagesTest::SetUp();
        // The queue endpoint is this fixture's loopback server, so every post in these tests
        // reaches `server`. The queue account "123" becomes the first segment of each request
        // path, which is what requestsTo matches, as in "/123/send-email-report".
        std::ofstream(documentsDirectory() / DeploymentSettings::kDataFolderFile)
            << nlohmann::json{{"queueEndpoint", server.url()}, {"queueAccount", "123"},
                              {"groupingId", "1234"},          {"supportAddress", "help@example.org"},
                              {"unsubscribeListId", "list-7"}, {"requestTimeoutSeconds", 5}}
                   .dump();
        // Without this reset the settings read before this file was written would stay in use, and
        // posts could go to an address no test controls.
        DeploymentSettings::resetForTesting();
        std::filesystem::create_directories(bundle / "Assets" / "email");
        // The control reads this template from the bundle's Assets/email folder. An ASSERT here
        // ends the test before any control is shown.
        ASSERT_TRUE(
            FileLocations::writeFileAtomically(bundle / "Assets" / "email" / "email.html", "<p>Hi {{name}}</p>\n"));
        // The token is kept so TearDown can remove this observer. The lambda captures `this`, so
        // leaving it registered would have later notifications write into a destroyed fixture.
        raised = NotificationCenter::defaultCenter().addObserver(kRaiseEventNotification,
                                                                 [this](const Notification& notification) {
                                                                     // Notifications with no object are dropped, so
                                                                     // `events` holds only those that carry a payload to
                                                                     // compare.
                                                                     if (notification.object) {
                                                                         events.push_back(*notification.object);
                                                                     }
                                                                 });
    }

    void TearDown() override
    {
        // The observer goes first, so nothing raised during the rest of teardown lands in
        // `events`.
        NotificationCenter::defaultCenter().removeObserver(raised);
        // Waits, at most kQueueWait seconds, for every request to finish before the base teardown
        // runs and the loopback server member is destroyed. The result is ignored here, unlike in
        // letTheQueueAnswer.
        HttpClient::sharedClient().waitUntilIdle(kQueueWait);
        OutwardPagesTest::TearDown();
    }

    // The control on a page of its own, as the contact page holds it.
    std::shared_ptr<SubscribeMe> showControl(const std::function<void(SubscribeMe&)>& configure = {})
    {
        // Each call makes a new page, so a test that calls this twice gets a second, separate
        // control.
        auto page = Node::create();
        // The control sits at a fixed point on its page, so the layout checks below measure the
        // same arrangement on every run.
        auto control = SubscribeMe::create(Point{102.4, 637.44});
        // The optional `configure` runs before the control is added to the page and shown, so
        // settings such as setShowGetReports are already in place when it first appears.
        if (configure) {
            configure(*control);
        }
        page->addChild(control);
        show(page);
        return control;
    }

    // Returns null when no child has this tag or the child is not an IconWithText, which is why
    // the tests check for nullptr before pressing.
    std::shared_ptr<IconWithText> buttonTagged(const SubscribeMe& control, std::int64_t tag)
    {
        return std::dynamic_pointer_cast<IconWithText>(control.getChildByTag(tag));
    }

    // Types into the focused field, as the keyboard does.
    void type(const std::string& text) { director().insertText(text); }

    // A failed ASSERT inside a void helper returns only from the helper, and the test itself goes
    // on. In that case its later checks are the ones that fail.
    void letTheQueueAnswer()
    {
        ASSERT_TRUE(HttpClient::sharedClient().waitUntilIdle(kQueueWait));
        // The run of due jobs lets work that follows the answers, such as marking the record
        // synced or showing an alert, happen before the test looks.
        runDueJobs();
    }

    std::string storedSubscriptions() const
    {
        return UserDefaults::standardUserDefaults().stringForKey("EmailSubscriptions").value_or("<none>");
    }

    // Counts only exact path matches. For example, "subscriber-user-to-list" matches
    // "/123/subscriber-user-to-list" and nothing else.
    std::size_t requestsTo(const std::string& queue) const
    {
        const auto received = server.received();
        return static_cast<std::size_t>(std::count_if(received.begin(), received.end(),
                                                      [&queue](const auto& r) { return r.path == "/123/" + queue; }));
    }

    // Where a node is drawn, in the view's points.
    static Rect worldBox(const Node& node)
    {
        // The bounding box is in the parent's space, so both corners go through the parent's
        // conversion. A node without a parent can't be measured this way.
        const Rect box = node.getBoundingBox();
        const Point low = node.getParent()->convertToWorldSpace(box.origin);
        const Point high =
            node.getParent()->convertToWorldSpace(Point{box.origin.x + box.size.width, box.origin.y + box.size.height});
        // Size is the difference of the converted corners. This assumes the conversion keeps low
        // below and left of high.
        return Rect{low, Size{high.x - low.x, high.y - low.y}};
    }

    // Where a view over the game is, in the same points (its y runs down).
    Rect overlayBox(const OverlayView& view)
    {
        // With nullptr as the target, the rect is converted to window coordinates, where y runs
        // down.
        const Rect frame = view.convertRect(view.getBounds(), nullptr);
        const double height = director().getWinSize().height;
        // Flips y so the rect compares with node rects. For example, with a window 768 high and a
        // frame at y 100 that is 40 high, 768 − 100 − 40 = 628.
        return Rect{Point{frame.origin.x, height - frame.origin.y - frame.size.height}, frame.size};
    }

    // The "(unvalidated)" labels anywhere over the game.
    static std::size_t unvalidatedLabelsShown()
    {
        std::size_t found = 0;
        // A lambda can't name itself, so the walk goes through a std::function that captures
        // itself by reference. That is only safe while this call runs.
        std::function<void(const OverlayView&)> walk = [&found, &walk](const OverlayView& view) {
            // Only link labels whose text is exactly the control's unvalidated text count. Other
            // link labels, such as "Maybe Later", are passed over.
            if (const auto* link = dynamic_cast<const OverlayLinkLabel*>(&view);
                link != nullptr && link->getTextView()->getText() == SubscribeMe::kUnvalidatedText) {
                ++found;
            }
            for (const auto& sub : view.getSubviews()) {
                walk(*sub);
            }
        };
        // Starts at the overlay root, so labels under any host are found and not only those under
        // the control's container.
        walk(*OverlayWindow::getSharedInstance().getRootView());
        return found;
    }

    // Each test gets its own server. Requests it received are read through server.received().
    LoopbackServer server;
    std::vector<NotificationObject> events;
    // Zero until SetUp registers the observer.
    NotificationCenter::ObserverToken raised = 0;
};

TEST_F(SubscribeMeTest, OnlyWholeAddressesPassWhateverTheLengthOfTheirLastLabel)
{
    struct Case {
        const char* address;
        bool valid;
    };
    // The last label passes at four or six letters and fails at one. A space, a missing dot, and a
    // line break followed by a header line are each refused.
    const std::vector<Case> cases = {
        {"Parent@Example.COM", true},
        {"a@b.info", true},
        {"a@b.school", true},
        {"a@b.c", false},
        {"a b@c.com", false},
        {"a@b", false},
        {"a@b.com\nBcc: x@y.org", false},
    };
    for (const auto& c : cases) {
        // The trace puts the address into any failure message, so a failing row is named.
        SCOPED_TRACE(c.address);
        EXPECT_EQ(SubscribeMe::NSStringIsValidEmail(c.address), c.valid);
    }
}

// A sign-up the queue refused, or one that never left the machine, is not
// told as sent: the address is saved and the sign-up goes again later.
class SubscribeMeFailedSignUpTest : public SubscribeMeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SubscribeMeFailedSignUpTest, SaysTheAddressIsSavedNotThatALinkWasSent)
{
    // True means the queue is configured but answers 500. False means no queue is configured at
    // all.
    const bool deployed = GetParam();
    if (deployed) {
        server.answerWith(500);
    } else {
        // With the file gone, the reset leaves no endpoint, so nothing is posted and requestsTo
        // expects zero.
        std::filesystem::remove(documentsDirectory() / DeploymentSettings::kDataFolderFile);
        DeploymentSettings::resetForTesting();
    }
    auto control = showControl();
    type(kTyped);
    press(*buttonTagged(*control, SubscribeMe::kSubscribeButtonTag));
    letTheQueueAnswer();
    EXPECT_EQ(requestsTo("subscriber-user-to-list"), deployed ? 1u : 0u);
    // Either way the record is stored lowercased with isSynced 0, which marks it as not yet taken
    // by the queue.
    EXPECT_EQ(storedSubscriptions(), R"({"subscriptions":[{"email":"parent@example.com","isSynced":0,"offer":true}]})");
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{SubscribeMe::kSavedTitle}));
    ASSERT_FALSE(shown<AlertView>().empty());
    EXPECT_EQ(shown<AlertView>().front()->getMessage(), SubscribeMe::kSavedMessage);
}

INSTANTIATE_TEST_SUITE_P(RefusedOrNeverSent, SubscribeMeFailedSignUpTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The names say which failure each instance covers.
                             return info.param ? "TheQueueAnswers500" : "NoQueueToSendTo";
                         });

TEST_F(SubscribeMeTest, ATypedAddressIsStoredLowerCasedPostedAsTypedAndNeverLogged)
{
    // The capture collects log lines from here on. They are searched for the address at the end.
    test::LogCapture log;
    // Asks for the send-report button, which appears only once the address is subscribed.
    auto control = showControl([](SubscribeMe& c) { c.setShowGetReports(true); });
    ASSERT_NE(control->getEmailField(), nullptr);
    EXPECT_EQ(control->getEmailField()->getPlaceholder(), "Email Address");
    ASSERT_TRUE(control->getOffersSwitch());
    // The offers switch starts on, which is why the stored record says "offer":true.
    EXPECT_TRUE(control->getOffersSwitch()->isOn());
    type(kTyped);
    auto subscribe = buttonTagged(*control, SubscribeMe::kSubscribeButtonTag);
    ASSERT_NE(subscribe, nullptr);
    EXPECT_EQ(subscribe->getString(), "Get Reports");
    press(*subscribe);

    // The record is written at press time, before the queue has answered, so isSynced is still 0.
    EXPECT_EQ(storedSubscriptions(), R"({"subscriptions":[{"email":"parent@example.com","isSynced":0,"offer":true}]})");
    ASSERT_EQ(events.size(), 1u);
    // The event carries the address as typed, mixed case and all. Only the stored record is
    // lowercased.
    EXPECT_EQ(events[0], (NotificationObject{{"EventName", "EmailAdded"}, {"Email", kTyped}}));
    EXPECT_EQ(configuration::AppConfiguration::getInstance().getUserEmail(), kTyped);
    // The field is emptied at once after the press.
    EXPECT_EQ(control->getEmailField()->getText(), "");
    EXPECT_TRUE(alertTitles().empty()) << "no link is promised before the queue took the sign-up";
    EXPECT_NE(
        std::find(PageSettings::events.begin(), PageSettings::events.end(), "Parent_EmailReportSubscribed_Unknown"),
        PageSettings::events.end());

    // The queue accepts the sign-up: the record is synced, the link promised.
    letTheQueueAnswer();
    EXPECT_EQ(requestsTo("subscriber-user-to-list"), 1u);
    // Once the queue has answered, the same record reads isSynced 1. No second record is added.
    EXPECT_EQ(storedSubscriptions(), R"({"subscriptions":[{"email":"parent@example.com","isSynced":1,"offer":true}]})");
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{"Confirmation Required"}));
    EXPECT_EQ(shown<AlertView>().front()->getMessage(), "Click on the link sent to verify your email id");

    // A second later the control shows the subscribed state.
    step(0.9);
    EXPECT_EQ(buttonTagged(*control, SubscribeMe::kSubscribeButtonTag)->getString(), "Get Reports");
    step(0.2);
    EXPECT_EQ(buttonTagged(*control, SubscribeMe::kSubscribeButtonTag)->getString(), "Unsubscribe");
    ASSERT_NE(buttonTagged(*control, SubscribeMe::kSendReportButtonTag), nullptr);
    EXPECT_EQ(buttonTagged(*control, SubscribeMe::kSendReportButtonTag)->getString(), "Get Report Now!");
    // The shown address is a TextView inside an OverlayControlHost tagged kEmailTag. It shows the
    // lowercased form between "Email:  <" and ">", with two spaces.
    auto* shownAddress =
        dynamic_cast<OverlayControlHost*>(control->getContainer()->viewWithTag(SubscribeMe::kEmailTag));
    ASSERT_NE(shownAddress, nullptr);
    EXPECT_EQ(shownAddress->getControlAs<TextView>()->getText(), std::string("Email:  <") + kStored + ">");
    // Once subscribed, the offers box is gone from the container.
    EXPECT_EQ(control->getContainer()->viewWithTag(SubscribeMe::kOffersBoxTag), nullptr);

    for (const auto& line : log.lines()) {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_EQ(lower.find(kStored), std::string::npos) << line;
    }
}

TEST_F(SubscribeMeTest, AnInvalidAddressIsRefusedBeforeTheGateAndBeforeAnythingIsStored)
{
    test::LogCapture log;
    // The gate is required here, yet the check below expects none, because the address is judged
    // before any gate is shown.
    auto control = showControl([](SubscribeMe& c) { c.setRequireParentalGate(true); });
    const std::string before = storedSubscriptions();
    // Two @ signs in 16 bytes: a, @, b, ., c, o, m, @, c, ., s, c, h, o, o, l. That is where the
    // 16 in the expected log line comes from.
    type("a@b.com@c.school");
    press(*buttonTagged(*control, SubscribeMe::kSubscribeButtonTag));
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{"Invalid Email"}));
    EXPECT_EQ(shown<AlertView>().front()->getMessage(), "The address needs one @") << "the parent is told why";
    // The log names the reason too, and never the address.
    const auto lines = log.lines();
    // The log gives the length and the reason in place of the address.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "The typed address (16 bytes) is refused: The address needs one @"),
              lines.end());
    for (const auto& line : lines) {
        // "c.school" is the part after the second @. Finding it would mean the address reached the
        // log.
        EXPECT_EQ(line.find("c.school"), std::string::npos) << line;
    }
    EXPECT_TRUE(shown<NumericParentalGateScene>().empty()) << "no gate for an address that is no address";
    EXPECT_EQ(storedSubscriptions(), before);
    EXPECT_TRUE(events.empty());
    // The test waits anyway, so a request that did go out would show in received().
    letTheQueueAnswer();
    EXPECT_TRUE(server.received().empty());
}

TEST_F(SubscribeMeTest, UnsubscribingNeedsTheNetworkAndThenForgetsTheAddress)
{
    // The address is subscribed before the control exists, so the control opens in its subscribed
    // state.
    Session::getSharedInstance().subscribeUser(kStored, true);
    configuration::AppConfiguration::getInstance().setUserEmail(kStored);
    auto control = showControl();
    auto unsubscribe = buttonTagged(*control, SubscribeMe::kSubscribeButtonTag);
    ASSERT_NE(unsubscribe, nullptr);
    ASSERT_EQ(unsubscribe->getString(), "Unsubscribe");
    // Without setShowGetReports, the subscribed state has no send-report button.
    EXPECT_EQ(buttonTagged(*control, SubscribeMe::kSendReportButtonTag), nullptr) << "not asked for here";

    // Offline: the alert, and the subscription stays.
    press(*unsubscribe);
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{"Unable to connect to network"}));
    EXPECT_EQ(shown<AlertView>().front()->getMessage(),
              "Please try again after sometime when internet connectivity is restored!");
    EXPECT_TRUE(Session::getSharedInstance().getEmailSubscriptions()->hasSubscriptions());
    // The alert is dismissed so the next press's alert is the only one that alertTitles returns.
    dismissAlerts();

    // Online: forgotten, and the entry form comes back a second later.
    EventTracker::defaultTracker().setIsReachable(true);
    press(*unsubscribe);
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{"Sorry to see you go"}));
    EXPECT_FALSE(Session::getSharedInstance().getEmailSubscriptions()->hasSubscriptions());
    // After unsubscribing, the user email is set to the marker "email_removed" rather than
    // cleared.
    EXPECT_EQ(configuration::AppConfiguration::getInstance().getUserEmail(), "email_removed");
    // The entry form returns between the press and 1.1 seconds.
    step(1.1);
    EXPECT_EQ(buttonTagged(*control, SubscribeMe::kSubscribeButtonTag)->getString(), "Get Reports");
    EXPECT_NE(control->getEmailField(), nullptr);
    letTheQueueAnswer();
    EXPECT_TRUE(server.received().empty()) << "unsubscribing sends nothing";
}

TEST_F(SubscribeMeTest, GetReportNowSendsAtOnceOnlyWhenOnline)
{
    const auto context = CoreDataStore::mainQueueContext();
    auto mia = Student::createManagedObjectInContext(context);
    mia->setEntityId(1);
    mia->setLogin(std::string("mia"));
    mia->setFirstname(std::string("Mia"));
    ASSERT_TRUE(context->save());
    // Subscribed beforehand, so the control shows the send-report button straight away.
    Session::getSharedInstance().subscribeUser(kStored, false);
    auto control = showControl([](SubscribeMe& c) { c.setShowGetReports(true); });
    auto sendNow = buttonTagged(*control, SubscribeMe::kSendReportButtonTag);
    ASSERT_NE(sendNow, nullptr);

    press(*sendNow);
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{"Unable to send reports!"}));
    EXPECT_EQ(shown<AlertView>().front()->getMessage(),
              "Cannot send reports when device is not connected to the network.  Please try again after network "
              "connectivity is restored.");
    // The offline press records its own page event, which is the last one recorded.
    EXPECT_EQ(PageSettings::events.back(), "Parent_EmailSubscriptionSendReportsNowNoNetwork_Unknown");
    letTheQueueAnswer();
    EXPECT_EQ(requestsTo("send-email-report"), 0u);
    dismissAlerts();

    // Once reachable, the same button posts at once.
    EventTracker::defaultTracker().setIsReachable(true);
    press(*sendNow);
    EXPECT_NE(std::find(PageSettings::events.begin(), PageSettings::events.end(),
                        "Parent_EmailSubscriptionSendReportsNow_Unknown"),
              PageSettings::events.end());
    letTheQueueAnswer();
    EXPECT_EQ(requestsTo("send-email-report"), 1u) << "one report for the one learner";
}

// Taps while a requested send is out do nothing: one report per learner and
// one alert for three taps; meanwhile the button says it is working, on
// this page and on the page opened again, and comes back when it settles.
TEST_F(SubscribeMeTest, GetReportNowWaitsWhileItsReportsAreOut)
{
    const auto context = CoreDataStore::mainQueueContext();
    for (const std::string name : {"Mia", "Bo"}) {
        auto learner = Student::createManagedObjectInContext(context);
        learner->setEntityId(Student::nextEntityIdAfterPendingInContext(context));
        learner->setLogin(name);
        learner->setFirstname(name);
    }
    ASSERT_TRUE(context->save());
    // Whatever learners the store already holds get a report each too.
    const std::size_t learners = StudentFacade::getSharedInstance().fetchAllStudents().size();
    ASSERT_GE(learners, 2u);
    AlertCenter::defaultCenter().resetForTesting();
    Session::getSharedInstance().subscribeUser(kStored, false);
    EventTracker::defaultTracker().setIsReachable(true);
    // Held until the taps and the second visit are done, however long they take.
    server.holdAnswerFor(std::chrono::seconds(120));
    auto control = showControl([](SubscribeMe& c) { c.setShowGetReports(true); });
    const auto sendNow = [&] { return buttonTagged(*control, SubscribeMe::kSendReportButtonTag); };
    ASSERT_NE(sendNow(), nullptr);
    // The resting opacity is taken before any tap, to compare with the dimmed and restored states.
    const double restingOpacity = sendNow()->getIconSprite()->getOpacity();

    for (int tap = 0; tap < 3; ++tap) {
        press(*sendNow());
        EXPECT_EQ(sendNow()->getLabel()->getString(), "Sending...") << "tap " << tap;
        EXPECT_FALSE(sendNow()->isEnabled());
        EXPECT_LT(sendNow()->getIconSprite()->getOpacity(), restingOpacity);
    }
    // Opened again while the reports are out: still waiting.
    control->removeFromParent();
    // A fresh control shows "Sending..." as well, so the waiting state outlives the control that
    // started the send.
    control = showControl([](SubscribeMe& c) { c.setShowGetReports(true); });
    EXPECT_EQ(sendNow()->getLabel()->getString(), "Sending...");
    press(*sendNow());

    server.releaseHeldAnswers();
    letTheQueueAnswer();
    // A second run handles any jobs that the first run's work scheduled in turn.
    runDueJobs();
    EXPECT_EQ(requestsTo("send-email-report"), learners) << "one report per learner, not one per tap";
    // Alerts on screen and alerts still pending are joined, so exactly one "Reports Sent!" is
    // expected wherever it sits.
    std::vector<std::string> alerts = alertTitles();
    for (const auto& pending : AlertCenter::defaultCenter().pendingAlerts()) {
        alerts.push_back(pending.title);
    }
    EXPECT_EQ(alerts, (std::vector<std::string>{"Reports Sent!"}));
    EXPECT_EQ(sendNow()->getLabel()->getString(), "Get Report Now!");
    EXPECT_TRUE(sendNow()->isEnabled());
    EXPECT_DOUBLE_EQ(sendNow()->getIconSprite()->getOpacity(), restingOpacity);

    // Settled, it sends again.
    press(*sendNow());
    letTheQueueAnswer();
    runDueJobs();
    // The second send adds one report per learner again. With two learners the total is 4.
    EXPECT_EQ(requestsTo("send-email-report"), 2 * learners);
}

// The words of each button stand under its picture, in the page's colour:
// over the learner's face they could not be read.
TEST_F(SubscribeMeTest, EachButtonsWordsStandClearOfItsPictureInThePagesColour)
{
    // A colour no default would have, so matching it shows the setter was applied.
    const Color pageText{0.2, 0.15, 0.45};
    // The entry form runs first, then the subscribed state, each on a page of its own.
    for (const bool subscribed : {false, true}) {
        SCOPED_TRACE(subscribed ? "subscribed" : "entry form");
        if (subscribed) {
            Session::getSharedInstance().subscribeUser(kStored, false);
        }
        auto control = showControl([&pageText](SubscribeMe& c) {
            c.setShowGetReports(true);
            c.setTextColor(pageText);
        });
        // The entry form has only the subscribe button. The subscribed state adds the send-report
        // button.
        const auto tags = subscribed
            ? std::vector<std::int64_t>{SubscribeMe::kSubscribeButtonTag, SubscribeMe::kSendReportButtonTag}
            : std::vector<std::int64_t>{SubscribeMe::kSubscribeButtonTag};
        for (const std::int64_t tag : tags) {
            const auto button = buttonTagged(*control, tag);
            ASSERT_NE(button, nullptr) << tag;
            ASSERT_TRUE(button->getLabel() && button->getIconSprite());
            const Rect words = worldBox(*button->getLabel());
            const Rect picture = worldBox(*button->getIconSprite());
            EXPECT_FALSE(words.intersectsRect(picture)) << button->getString();
            // World y runs up, so the top of the words must be below the middle of the picture.
            EXPECT_LT(words.origin.y + words.size.height, picture.origin.y + picture.size.height / 2.0)
                << button->getString() << " stands under its picture";
            const Color shown = button->getLabel()->getColor();
            // Only red, green and blue are compared. Alpha is left out.
            EXPECT_EQ(std::tuple(shown.r, shown.g, shown.b), std::tuple(pageText.r, pageText.g, pageText.b));
        }
        if (subscribed) {
            // The two buttons stack, so the upper button's words are also checked against the
            // lower button's picture.
            const Rect upperWords = worldBox(*buttonTagged(*control, SubscribeMe::kSubscribeButtonTag)->getLabel());
            const Rect lowerPicture =
                worldBox(*buttonTagged(*control, SubscribeMe::kSendReportButtonTag)->getIconSprite());
            EXPECT_FALSE(upperWords.intersectsRect(lowerPicture)) << "\"Unsubscribe\" on the next button's picture";
        }
    }
}

// A page that names the button otherwise (the e-mail capture step) gets its
// words laid out again: a longer text keeps off the picture, the offers switch
// and the "Maybe Later" link beside them.
TEST_F(SubscribeMeTest, AnotherButtonTextIsLaidOutAgainClearOfItsNeighbours)
{
    // A skip handler, with the address not compulsory, brings the "Maybe Later" link.
    auto control = showControl([](SubscribeMe& c) { c.setSkipHandler([] {}); });
    // The text is changed after the control is shown, so the relayout happens on a page already on
    // screen.
    control->setSubscribeButtonText("Send Reports to Me Every Week");
    const auto button = buttonTagged(*control, SubscribeMe::kSubscribeButtonTag);
    ASSERT_TRUE(button && button->getLabel() && button->getIconSprite());
    EXPECT_EQ(button->getLabel()->getString(), "Send Reports to Me Every Week");
    const Rect words = worldBox(*button->getLabel());
    EXPECT_FALSE(words.intersectsRect(worldBox(*button->getIconSprite())));
    ASSERT_NE(control->getContainer(), nullptr);
    const OverlayView* offers = control->getContainer()->viewWithTag(SubscribeMe::kOffersSwitchTag);
    ASSERT_NE(offers, nullptr);
    // The overlay switch's rect is flipped into the same y-up points as the words before
    // comparing.
    EXPECT_FALSE(words.intersectsRect(overlayBox(*offers))) << "on the offers switch";
    ASSERT_NE(control->getSkipLink(), nullptr);
    EXPECT_FALSE(words.intersectsRect(overlayBox(*control->getSkipLink()))) << "on \"Maybe Later\"";
}

// Nothing in the game places the label; a host that does gets it framed
// beside its view, and a tap on it explains the wait for the confirmation.
TEST_F(SubscribeMeTest, TheUnvalidatedLabelSitsBesideItsViewAndATapExplainsTheConfirmation)
{
    test::LogCapture log;
    auto control = showControl();
    const auto& container = control->getContainer();
    ASSERT_NE(container, nullptr);
    // Building the control adds no unvalidated label by itself.
    EXPECT_EQ(unvalidatedLabelsShown(), 0u) << "the control places none";

    const Size win = director().getWinSize();
    const Rect beside = container->getFrame();
    const auto label = control->buildUnValidatedInfo(*container);
    ASSERT_NE(label, nullptr);
    const Rect frame = label->getFrame();
    // For example, with a 300 × 80 container in a 1024-wide window, the label sits at x 200 and y
    // −10, and is 204.8 wide and 80 high.
    EXPECT_DOUBLE_EQ(frame.origin.x, beside.size.width / 1.5);
    EXPECT_DOUBLE_EQ(frame.origin.y, -beside.size.height / 8.0);
    EXPECT_DOUBLE_EQ(frame.size.width, win.width / 5.0);
    EXPECT_DOUBLE_EQ(frame.size.height, beside.size.height);
    const auto text = label->getTextView();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), "(unvalidated)");
    EXPECT_TRUE(text->isUnderlined());
    EXPECT_EQ(text->getTextAlignment(), TextAlignment::Center);
    const Color colour = text->getTextColor();
    // The text is white, and there is no background colour.
    EXPECT_EQ(std::tuple(colour.r, colour.g, colour.b), std::tuple(1.0, 1.0, 1.0));
    EXPECT_FALSE(label->getBackgroundColor().has_value());

    // Placed as a host would, then a finger on it.
    container->addSubview(label);
    step(0.6);
    EXPECT_EQ(unvalidatedLabelsShown(), 1u);
    EXPECT_TRUE(alertTitles().empty());
    const Rect onScreen = label->convertRect(label->getBounds(), nullptr);
    auto& touches = director().getTouchDispatcher();
    // The touch lands on the label's centre in window coordinates, the space the dispatcher
    // receives touches in.
    touches.touchBegan(++touchId, onScreen.getCenter());
    touches.touchEnded(touchId, onScreen.getCenter());
    const auto lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "NOw got to explain them!!!!!!!!!!!!"), lines.end());
    ASSERT_EQ(alertTitles(), (std::vector<std::string>{"Pleae confirm your email"}));
    const auto alert = shown<AlertView>().front();
    EXPECT_EQ(alert->getMessage(),
              "You should get a confirmation email soon - you'll need to click on the confirm "
              "link before we can send you reports!");
    EXPECT_EQ(alert->getButtonTitleAtIndex(0), "OK");
    dismissAlerts();
    // The explanation alert leaves the subscription store as it was.
    EXPECT_EQ(Session::getSharedInstance().getEmailSubscriptions()->hasSubscriptions(), false)
        << "explaining changes nothing";
}

TEST_F(SubscribeMeTest, MaybeLaterIsOfferedOnlyWithASkipHandlerWhenTheAddressIsNotCompulsory)
{
    struct Case {
        const char* name;
        bool skipHandler;
        bool compulsory;
        bool link;
    };
    const std::vector<Case> cases = {
        {"skip handler, not compulsory", true, false, true},
        {"skip handler, compulsory", true, true, false},
        {"no skip handler", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is set and then the server settings are reset, so the control built next reads
        // it.
        PageSettings::emailCompulsory = c.compulsory;
        ServerSettings::resetSharedInstanceForTesting();
        int skipped = 0;
        auto control = showControl([&](SubscribeMe& s) {
            if (c.skipHandler) {
                s.setSkipHandler([&skipped] { ++skipped; });
            }
        });
        // The link is looked up from the overlay root, since it is shown over the game and not
        // inside the control's node tree.
        auto* link = OverlayWindow::getSharedInstance().getRootView()->viewWithTag(SubscribeMe::kSkipLinkTag);
        EXPECT_EQ(link != nullptr, c.link);
        if (link != nullptr) {
            EXPECT_EQ(control->getSkipLink()->getTextView()->getText(), "Maybe Later");
            const Rect onScreen = link->convertRect(link->getBounds(), nullptr);
            auto& touches = director().getTouchDispatcher();
            touches.touchBegan(++touchId, onScreen.getCenter());
            touches.touchEnded(touchId, onScreen.getCenter());
            // One tap on the link runs the handler exactly once.
            EXPECT_EQ(skipped, 1);
        }
        // Replacing the scene must take the link with it. Otherwise the next case's lookup could
        // find this case's link.
        director().runWithScene(SceneNode::create());
        step(0.05);
        EXPECT_EQ(OverlayWindow::getSharedInstance().getRootView()->viewWithTag(SubscribeMe::kSkipLinkTag), nullptr);
    }
}

// The first text node under `node`, depth first.
const Label* firstLabelUnder(const Node& node)
{
    // Depth first: a child that is a Label is returned before any of its own children are
    // searched. The result is null when none is found.
    for (const auto& child : node.getChildren()) {
        if (const auto* label = dynamic_cast<const Label*>(child.get())) {
            return label;
        }
        if (const auto* found = firstLabelUnder(*child)) {
            return found;
        }
    }
    return nullptr;
}

Rect worldRectOf(const Node& node, const Rect& local)
{
    const Point a = node.convertToWorldSpace(local.origin);
    const Point b = node.convertToWorldSpace(Point{local.getMaxX(), local.getMaxY()});
    // The minimum and absolute values keep the rect's size positive whichever way the corners map.
    // Unlike worldBox, this converts through the node's own space.
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

TEST_F(SubscribeMeTest, ASubscribedAddressOfAnyLengthIsShownWholeInsideItsBox)
{
    // A short address, one with dots and a hyphen, and one long run with nothing to break at.
    for (const std::string& address :
         {std::string(kStored), std::string("grandparents.of.lena.and.bo@kindergarten-sunflowers.school"),
          std::string("averyveryveryverylongaddresswithoutanybreakatall@example.family")}) {
        SCOPED_TRACE(address);
        Session::getSharedInstance().subscribeUser(address, true);
        configuration::AppConfiguration::getInstance().setUserEmail(address);
        auto control = showControl();
        // A short step lets the subscribed view lay out before it is measured.
        step(0.05);
        auto* host = dynamic_cast<OverlayControlHost*>(control->getContainer()->viewWithTag(SubscribeMe::kEmailTag));
        ASSERT_NE(host, nullptr);
        const auto text = host->getControlAs<TextView>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getText(), "Email:  <" + address + ">");
        const Label* label = firstLabelUnder(*text);
        ASSERT_NE(label, nullptr);
        const Rect box = worldRectOf(*text, Rect{Point{}, text->getContentSize()});
        // The text view's label takes its laid-out text's size.
        const Rect drawn = worldRectOf(*label, Rect{Point{}, label->getContentSize()});
        // Half a point of slack on each side absorbs rounding in the conversions.
        EXPECT_GE(drawn.getMinX(), box.getMinX() - 0.5);
        EXPECT_LE(drawn.getMaxX(), box.getMaxX() + 0.5);
        EXPECT_GE(drawn.getMinY(), box.getMinY() - 0.5);
        EXPECT_LE(drawn.getMaxY(), box.getMaxY() + 0.5);
        director().runWithScene(SceneNode::create());
        step(0.05);
        // Removing the subscription lets the next address start from an empty store.
        Session::getSharedInstance().removeEmailSubscriptions();
    }
}

} // namespace
} // namespace quorvane::subscribeme
