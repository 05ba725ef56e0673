// The report subscription control driven by touches and typing on the
// manual clock, against a loopback fake of the message queue: what it
// checks, stores, posts and shows, and which alert each road ends in.
#include "parents/SubscribeMe.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "OutwardPagesTest.h"
#include "configuration/AppConfiguration.h"
#include "data/model/CoreDataStore.h"
#include "data/model/Student.h"
#include "data/names/EventNames.h"
#include "data/settings/Session.h"
#include "platform/app/OverlayControlHost.h"
#include "platform/app/OverlayLinkLabel.h"
#include "platform/app/SwitchControl.h"
#include "platform/app/TextField.h"
#include "platform/app/TextView.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/HttpClient.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"

// A namespace of its own: the unity build joins this file with the others.
namespace quorvane::subscribeme {
namespace {

constexpr double kQueueWait = 10.0;
constexpr const char* kTyped = "Parent@Example.COM";
constexpr const char* kStored = "parent@example.com";

class SubscribeMeTest : public OutwardPagesTest {
protected:
    void SetUp() override
    {
        OutwardPagesTest::SetUp();
        std::ofstream(documentsDirectory() / DeploymentSettings::kDataFolderFile)
            << nlohmann::json{{"queueEndpoint", server.url()}, {"queueAccount", "123"},
                              {"groupingId", "1234"},          {"supportAddress", "help@example.org"},
                              {"unsubscribeListId", "list-7"}, {"requestTimeoutSeconds", 5}}
                   .dump();
        DeploymentSettings::resetForTesting();
        std::filesystem::create_directories(bundle / "Assets" / "email");
        ASSERT_TRUE(
            FileLocations::writeFileAtomically(bundle / "Assets" / "email" / "email.html", "<p>Hi {{name}}</p>\n"));
        raised = NotificationCenter::defaultCenter().addObserver(kRaiseEventNotification,
                                                                 [this](const Notification& notification) {
                                                                     if (notification.object) {
                                                                         events.push_back(*notification.object);
                                                                     }
                                                                 });
    }

    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(raised);
        HttpClient::sharedClient().waitUntilIdle(kQueueWait);
        OutwardPagesTest::TearDown();
    }

    // The control on a page of its own, as the contact page holds it.
    std::shared_ptr<SubscribeMe> showControl(const std::function<void(SubscribeMe&)>& configure = {})
    {
        auto page = Node::create();
        auto control = SubscribeMe::create(Point{102.4, 637.44});
        if (configure) {
            configure(*control);
        }
        page->addChild(control);
        show(page);
        return control;
    }

    std::shared_ptr<IconWithText> buttonTagged(const SubscribeMe& control, std::int64_t tag)
    {
        return std::dynamic_pointer_cast<IconWithText>(control.getChildByTag(tag));
    }

    // Types into the focused field, as the keyboard does.
    void type(const std::string& text) { director().insertText(text); }

    void letTheQueueAnswer()
    {
        ASSERT_TRUE(HttpClient::sharedClient().waitUntilIdle(kQueueWait));
        runDueJobs();
    }

    std::string storedSubscriptions() const
    {
        return UserDefaults::standardUserDefaults().stringForKey("EmailSubscriptions").value_or("<none>");
    }

    std::size_t requestsTo(const std::string& queue) const
    {
        const auto received = server.received();
        return static_cast<std::size_t>(std::count_if(received.begin(), received.end(),
                                                      [&queue](const auto& r) { return r.path == "/123/" + queue; }));
    }

    // Where a node is drawn, in the view's points.
    static Rect worldBox(const Node& node)
    {
        const Rect box = node.getBoundingBox();
        const Point low = node.getParent()->convertToWorldSpace(box.origin);
        const Point high =
            node.getParent()->convertToWorldSpace(Point{box.origin.x + box.size.width, box.origin.y + box.size.height});
        return Rect{low, Size{high.x - low.x, high.y - low.y}};
    }

    // Where a view over the game is, in the same points (its y runs down).
    Rect overlayBox(const OverlayView& view)
    {
        const Rect frame = view.convertRect(view.getBounds(), nullptr);
        const double height = director().getWinSize().height;
        return Rect{Point{frame.origin.x, height - frame.origin.y - frame.size.height}, frame.size};
    }

    LoopbackServer server;
    std::vector<NotificationObject> events;
    NotificationCenter::ObserverToken raised = 0;
};

TEST_F(SubscribeMeTest, OnlyWholeAddressesPassWhateverTheLengthOfTheirLastLabel)
{
    struct Case {
        const char* address;
        bool valid;
    };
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
        SCOPED_TRACE(c.address);
        EXPECT_EQ(SubscribeMe::NSStringIsValidEmail(c.address), c.valid);
    }
}

// A sign-up the queue refused, or one that never left the machine, is not
// told as sent: the address is saved and the sign-up goes again later.
class SubscribeMeFailedSignUpTest : public SubscribeMeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SubscribeMeFailedSignUpTest, SaysTheAddressIsSavedNotThatALinkWasSent)
{
    const bool deployed = GetParam();
    if (deployed) {
        server.answerWith(500);
    } else {
        std::filesystem::remove(documentsDirectory() / DeploymentSettings::kDataFolderFile);
        DeploymentSettings::resetForTesting();
    }
    auto control = showControl();
    type(kTyped);
    press(*buttonTagged(*control, SubscribeMe::kSubscribeButtonTag));
    letTheQueueAnswer();
    EXPECT_EQ(requestsTo("subscriber-user-to-list"), deployed ? 1u : 0u);
    EXPECT_EQ(storedSubscriptions(), R"({"subscriptions":[{"email":"parent@example.com","isSynced":0,"offer":true}]})");
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{SubscribeMe::kSavedTitle}));
    ASSERT_FALSE(shown<AlertView>().empty());
    EXPECT_EQ(shown<AlertView>().front()->getMessage(), SubscribeMe::kSavedMessage);
}

INSTANTIATE_TEST_SUITE_P(RefusedOrNeverSent, SubscribeMeFailedSignUpTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "TheQueueAnswers500" : "NoQueueToSendTo";
                         });

TEST_F(SubscribeMeTest, ATypedAddressIsStoredLowerCasedPostedAsTypedAndNeverLogged)
{
    test::LogCapture log;
    auto control = showControl([](SubscribeMe& c) { c.setShowGetReports(true); });
    ASSERT_NE(control->getEmailField(), nullptr);
    EXPECT_EQ(control->getEmailField()->getPlaceholder(), "Email Address");
    ASSERT_TRUE(control->getOffersSwitch());
    EXPECT_TRUE(control->getOffersSwitch()->isOn());
    type(kTyped);
    auto subscribe = buttonTagged(*control, SubscribeMe::kSubscribeButtonTag);
    ASSERT_NE(subscribe, nullptr);
    EXPECT_EQ(subscribe->getString(), "Get Reports");
    press(*subscribe);

    EXPECT_EQ(storedSubscriptions(), R"({"subscriptions":[{"email":"parent@example.com","isSynced":0,"offer":true}]})");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (NotificationObject{{"EventName", "EmailAdded"}, {"Email", kTyped}}));
    EXPECT_EQ(configuration::AppConfiguration::getInstance().getUserEmail(), kTyped);
    EXPECT_EQ(control->getEmailField()->getText(), "");
    EXPECT_TRUE(alertTitles().empty()) << "no link is promised before the queue took the sign-up";
    EXPECT_NE(
        std::find(PageSettings::events.begin(), PageSettings::events.end(), "Parent_EmailReportSubscribed_Unknown"),
        PageSettings::events.end());

    // The queue accepts the sign-up: the record is synced, the link promised.
    letTheQueueAnswer();
    EXPECT_EQ(requestsTo("subscriber-user-to-list"), 1u);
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
    auto* shownAddress =
        dynamic_cast<OverlayControlHost*>(control->getContainer()->viewWithTag(SubscribeMe::kEmailTag));
    ASSERT_NE(shownAddress, nullptr);
    EXPECT_EQ(shownAddress->getControlAs<TextView>()->getText(), std::string("Email:  <") + kStored + ">");
    EXPECT_EQ(control->getContainer()->viewWithTag(SubscribeMe::kOffersBoxTag), nullptr);

    for (const auto& line : log.lines()) {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_EQ(lower.find(kStored), std::string::npos) << line;
    }
}

TEST_F(SubscribeMeTest, AnInvalidAddressIsRefusedBeforeTheGateAndBeforeAnythingIsStored)
{
    auto control = showControl([](SubscribeMe& c) { c.setRequireParentalGate(true); });
    const std::string before = storedSubscriptions();
    type("a@b.com@c.school");
    press(*buttonTagged(*control, SubscribeMe::kSubscribeButtonTag));
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{"Invalid Email"}));
    EXPECT_EQ(shown<AlertView>().front()->getMessage(), "The address needs one @") << "the parent is told why";
    EXPECT_TRUE(shown<NumericParentalGateScene>().empty()) << "no gate for an address that is no address";
    EXPECT_EQ(storedSubscriptions(), before);
    EXPECT_TRUE(events.empty());
    letTheQueueAnswer();
    EXPECT_TRUE(server.received().empty());
}

TEST_F(SubscribeMeTest, UnsubscribingNeedsTheNetworkAndThenForgetsTheAddress)
{
    Session::getSharedInstance().subscribeUser(kStored, true);
    configuration::AppConfiguration::getInstance().setUserEmail(kStored);
    auto control = showControl();
    auto unsubscribe = buttonTagged(*control, SubscribeMe::kSubscribeButtonTag);
    ASSERT_NE(unsubscribe, nullptr);
    ASSERT_EQ(unsubscribe->getString(), "Unsubscribe");
    EXPECT_EQ(buttonTagged(*control, SubscribeMe::kSendReportButtonTag), nullptr) << "not asked for here";

    // Offline: the alert, and the subscription stays.
    press(*unsubscribe);
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{"Unable to connect to network"}));
    EXPECT_EQ(shown<AlertView>().front()->getMessage(),
              "Please try again after sometime when internet connectivity is restored!");
    EXPECT_TRUE(Session::getSharedInstance().getEmailSubscriptions()->hasSubscriptions());
    dismissAlerts();

    // Online: forgotten, and the entry form comes back a second later.
    EventTracker::defaultTracker().setIsReachable(true);
    press(*unsubscribe);
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{"Sorry to see you go"}));
    EXPECT_FALSE(Session::getSharedInstance().getEmailSubscriptions()->hasSubscriptions());
    EXPECT_EQ(configuration::AppConfiguration::getInstance().getUserEmail(), "email_removed");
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
    Session::getSharedInstance().subscribeUser(kStored, false);
    auto control = showControl([](SubscribeMe& c) { c.setShowGetReports(true); });
    auto sendNow = buttonTagged(*control, SubscribeMe::kSendReportButtonTag);
    ASSERT_NE(sendNow, nullptr);

    press(*sendNow);
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{"Unable to send reports!"}));
    EXPECT_EQ(shown<AlertView>().front()->getMessage(),
              "Cannot send reports when device is not connected to the network.  Please try again after network "
              "connectivity is restored.");
    EXPECT_EQ(PageSettings::events.back(), "Parent_EmailSubscriptionSendReportsNowNoNetwork_Unknown");
    letTheQueueAnswer();
    EXPECT_EQ(requestsTo("send-email-report"), 0u);
    dismissAlerts();

    EventTracker::defaultTracker().setIsReachable(true);
    press(*sendNow);
    EXPECT_NE(std::find(PageSettings::events.begin(), PageSettings::events.end(),
                        "Parent_EmailSubscriptionSendReportsNow_Unknown"),
              PageSettings::events.end());
    letTheQueueAnswer();
    EXPECT_EQ(requestsTo("send-email-report"), 1u) << "one report for the one learner";
}

// The words of each button stand under its picture, in the page's colour:
// over the learner's face they could not be read.
TEST_F(SubscribeMeTest, EachButtonsWordsStandClearOfItsPictureInThePagesColour)
{
    const Color pageText{0.2, 0.15, 0.45};
    for (const bool subscribed : {false, true}) {
        SCOPED_TRACE(subscribed ? "subscribed" : "entry form");
        if (subscribed) {
            Session::getSharedInstance().subscribeUser(kStored, false);
        }
        auto control = showControl([&pageText](SubscribeMe& c) {
            c.setShowGetReports(true);
            c.setTextColor(pageText);
        });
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
            EXPECT_LT(words.origin.y + words.size.height, picture.origin.y + picture.size.height / 2.0)
                << button->getString() << " stands under its picture";
            const Color shown = button->getLabel()->getColor();
            EXPECT_EQ(std::tuple(shown.r, shown.g, shown.b), std::tuple(pageText.r, pageText.g, pageText.b));
        }
        if (subscribed) {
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
    auto control = showControl([](SubscribeMe& c) { c.setSkipHandler([] {}); });
    control->setSubscribeButtonText("Send Reports to Me Every Week");
    const auto button = buttonTagged(*control, SubscribeMe::kSubscribeButtonTag);
    ASSERT_TRUE(button && button->getLabel() && button->getIconSprite());
    EXPECT_EQ(button->getLabel()->getString(), "Send Reports to Me Every Week");
    const Rect words = worldBox(*button->getLabel());
    EXPECT_FALSE(words.intersectsRect(worldBox(*button->getIconSprite())));
    ASSERT_NE(control->getContainer(), nullptr);
    const OverlayView* offers = control->getContainer()->viewWithTag(SubscribeMe::kOffersSwitchTag);
    ASSERT_NE(offers, nullptr);
    EXPECT_FALSE(words.intersectsRect(overlayBox(*offers))) << "on the offers switch";
    ASSERT_NE(control->getSkipLink(), nullptr);
    EXPECT_FALSE(words.intersectsRect(overlayBox(*control->getSkipLink()))) << "on \"Maybe Later\"";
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
        PageSettings::emailCompulsory = c.compulsory;
        ServerSettings::resetSharedInstanceForTesting();
        int skipped = 0;
        auto control = showControl([&](SubscribeMe& s) {
            if (c.skipHandler) {
                s.setSkipHandler([&skipped] { ++skipped; });
            }
        });
        auto* link = OverlayWindow::getSharedInstance().getRootView()->viewWithTag(SubscribeMe::kSkipLinkTag);
        EXPECT_EQ(link != nullptr, c.link);
        if (link != nullptr) {
            EXPECT_EQ(control->getSkipLink()->getTextView()->getText(), "Maybe Later");
            const Rect onScreen = link->convertRect(link->getBounds(), nullptr);
            auto& touches = director().getTouchDispatcher();
            touches.touchBegan(++touchId, onScreen.getCenter());
            touches.touchEnded(touchId, onScreen.getCenter());
            EXPECT_EQ(skipped, 1);
        }
        director().runWithScene(SceneNode::create());
        step(0.05);
        EXPECT_EQ(OverlayWindow::getSharedInstance().getRootView()->viewWithTag(SubscribeMe::kSkipLinkTag), nullptr);
    }
}

} // namespace
} // namespace quorvane::subscribeme
