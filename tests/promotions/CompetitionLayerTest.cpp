// The competition page on the manual clock, with a loopback leaderboard:
// its two forms for what the parent has done, where its parts sit on a
// 1024x768 view, what it reports, and its rebuild after a subscription.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PromotionsTest.h"
#include "data/settings/Session.h"
#include "parents/SubscribeMe.h"
#include "platform/app/OverlayControlHost.h"
#include "platform/app/TextView.h"
#include "platform/app/WebView.h"
#include "promotions/CompetitionLayer.h"
#include "support/RecordingAnalyticsSink.h"

namespace quorvane::competitionpage {
namespace {

// The outward pages' settings with a leaderboard address of the test's own.
class CompetitionSettings : public PageSettings {
public:
    // The static lets the factory's lambda, which builds a new settings object on every call, hand
    // back the address that SetUp chose for this test's server.
    static inline std::string competitionURL;
    std::string getCompetitionURL() const override { return competitionURL; }
};

// Compares the frame as x, y, width and height, within 1e-9, so that computed shares such as 0.2 ×
// 768 = 153.6 pass. Only as many members as the expected list holds are checked. A null view fails
// the test and ends only this helper, not the caller.
void expectFrame(const OverlayView* view, const std::vector<double>& expected)
{
    ASSERT_NE(view, nullptr);
    const Rect frame = view->getFrame();
    const std::vector<double> actual{frame.origin.x, frame.origin.y, frame.size.width, frame.size.height};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "member " << i;
    }
}

class CompetitionLayerTest : public PromotionsTest {
protected:
    void SetUp() override
    {
        PromotionsTest::SetUp();
        // The address must be set before the factory and the reset, because the settings built
        // after the reset read it.
        CompetitionSettings::competitionURL = server.url() + "/leaderboard";
        ServerSettingsFactory::slot.install([] { return std::make_unique<CompetitionSettings>(); });
        // Without this reset, the shared settings built before this test would keep their own
        // leaderboard address and ignore the new factory.
        ServerSettings::resetSharedInstanceForTesting();
        // Every load the page makes gets this answer until a test calls answerWith again.
        server.answerWith(200, "<html><title>Leaderboard</title></html>");
        AnalyticsSink::slot.install(sink);
    }

    // "category/action/label" of every event the page sent.
    std::vector<std::string> events() const
    {
        std::vector<std::string> found;
        for (const auto& event : sink->events) {
            // A missing action or label reads "-", so an event with only a category shows as
            // "Competition/Start/-".
            found.push_back(event.category + "/" + event.action.value_or("-") + "/" + event.label.value_or("-"));
        }
        return found;
    }

    // The slot and the test share this one recorder, so events the page sends through the slot can
    // be read here.
    std::shared_ptr<RecordingAnalyticsSink> sink = std::make_shared<RecordingAnalyticsSink>();

    // These are the two conditions the layer reads when it is built. Turning off the subscription
    // removes every email subscription from the shared session.
    void setParent(bool subscribed, bool consent)
    {
        Session& session = Session::getSharedInstance();
        if (subscribed) {
            session.subscribeUser("parent@example.com", true);
        } else {
            session.removeEmailSubscriptions();
        }
        session.setCompetitionConsentGiven(consent);
    }

    std::shared_ptr<CompetitionLayer> enter()
    {
        auto scene = CompetitionLayer::scene();
        push(scene);
        // A null result means no CompetitionLayer sits at kLayerTag in the new scene.
        return std::dynamic_pointer_cast<CompetitionLayer>(scene->getChildByTag(CompetitionLayer::kLayerTag));
    }

    void leave()
    {
        director().popScene();
        // One step of the manual clock lets the pop take effect before the checks that follow.
        step(0.05);
    }

    static OverlayView* overlay(std::int64_t tag)
    {
        // Returns null when no view under the overlay root has this tag. The tests use that to
        // check that a part was never built or has been removed.
        return OverlayWindow::getSharedInstance().getRootView()->viewWithTag(tag);
    }

    static std::string labelText(std::int64_t tag)
    {
        auto* host = dynamic_cast<OverlayControlHost*>(overlay(tag));
        auto text = host ? host->getControlAs<TextView>() : nullptr;
        return text ? text->getText() : "<none>";
    }
};

TEST_F(CompetitionLayerTest, EachEnterChoosesItsFormFromTheSubscriptionAndTheConsent)
{
    struct Case {
        bool subscribed;
        bool consent;
        bool leaderboard;
        std::string header;
    };
    // The four cases cover every pairing of the two flags. Only subscribed with consent gives the
    // title and the web view; every other pairing gives the opt-in header in its own wording, with
    // the SubscribeMe control.
    const std::vector<Case> cases{
        {false, false, false, "Add your email id and turn on the switch for Leaderboard"},
        {false, true, false, "Add your email id for Leaderboard"},
        {true, false, false, "Turn on the switch for Leaderboard"},
        {true, true, true, "<none>"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.header);
        setParent(one.subscribed, one.consent);
        auto layer = enter();
        ASSERT_TRUE(layer);
        EXPECT_EQ(labelText(CompetitionLayer::kOptinHeaderTag), one.header);
        EXPECT_EQ(labelText(CompetitionLayer::kTitleTag), one.leaderboard ? "Leaderboard" : "<none>");
        EXPECT_EQ(overlay(CompetitionLayer::kWebViewTag) != nullptr, one.leaderboard);
        EXPECT_EQ(layer->getSubscribeMe() != nullptr, !one.leaderboard);
        // The page's load is answered before leaving, so that each case ends with no load still
        // pending.
        deliverAnswers();
        leave();
        // None of the three views may survive the exit, or the next case's lookups by tag would
        // find this case's views.
        for (const std::int64_t tag :
             {CompetitionLayer::kTitleTag, CompetitionLayer::kOptinHeaderTag, CompetitionLayer::kWebViewTag}) {
            EXPECT_EQ(overlay(tag), nullptr) << tag;
        }
    }
}

TEST_F(CompetitionLayerTest, ThePartsSitWhereTheyBelongOnATabletView)
{
    setParent(true, true);
    auto layer = enter();
    ASSERT_TRUE(layer);
    // 153.6 is 0.2 of 768, and the page below takes the remaining 614.4 (0.8 of 768), starting at
    // the title band's 153.6.
    expectFrame(overlay(CompetitionLayer::kTitleTag), {0.0, 76.0, 1024.0, 153.6});
    auto* page = dynamic_cast<WebView*>(overlay(CompetitionLayer::kWebViewTag));
    ASSERT_NE(page, nullptr);
    expectFrame(page, {0.0, 153.6, 1024.0, 614.4});
    EXPECT_EQ(page->getBackgroundColor(), Color::black());
    // The address is the leaderboard address followed by a bare "?".
    EXPECT_EQ(page->getURL(), server.url() + "/leaderboard?");
    auto hand = layer->getChildByTag(QuorvaneLayerBase::HandButtonTag);
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->getPosition().y, 691.0);
    deliverAnswers();
    leave();

    setParent(false, false);
    layer = enter();
    ASSERT_TRUE(layer);
    expectFrame(overlay(CompetitionLayer::kOptinHeaderTag), {0.0, 76.0, 1024.0, 153.6});
    const auto control = layer->getSubscribeMe();
    ASSERT_TRUE(control);
    // The control hangs from the layer itself at z-order 2, not from the overlay root.
    EXPECT_EQ(control->getParent(), layer.get());
    EXPECT_EQ(control->getZOrder(), 2);
    // 102.4 is 0.1 of the 1024 width.
    EXPECT_DOUBLE_EQ(control->getTextFieldPosition().x, 102.4);
    // The height share is a single-precision 0.7, as the layout has it.
    EXPECT_DOUBLE_EQ(control->getTextFieldPosition().y, static_cast<double>(0.7f) * 768.0);
}

TEST_F(CompetitionLayerTest, ItReportsItsStartThePagesLoadsAndItsEnd)
{
    setParent(true, true);
    enter();
    deliverAnswers();
    auto* page = dynamic_cast<WebView*>(overlay(CompetitionLayer::kWebViewTag));
    ASSERT_NE(page, nullptr);
    // From here the server answers every load with a 500, so the second load fails.
    server.answerWith(500, "");
    page->loadURL(server.url() + "/leaderboard?again");
    deliverAnswers();
    // The page that failed stays on the screen.
    EXPECT_EQ(overlay(CompetitionLayer::kWebViewTag), page);
    leave();
    // The order is Start on entering, Completed for the first load, Failed for the reload with its
    // status as the label, and End on leaving.
    EXPECT_EQ(events(),
              (std::vector<std::string>{"Competition/Start/-", "Competition/Completed/-",
                                        "Competition/Failed/HTTP status 500", "Competition/End/-"}));
}

TEST_F(CompetitionLayerTest, ASubscriptionRebuildsTheScreenOnceOnTheNextTurn)
{
    setParent(false, false);
    auto layer = enter();
    ASSERT_TRUE(layer);
    const auto shown = director().getRunningScene();
    // Now subscribed but still without consent, so the rebuilt page must show the header that asks
    // only for the switch.
    setParent(true, false);
    // The control's call is still running: nothing changes under it yet.
    layer->onLeaderboardOptin();
    layer->refresh();
    EXPECT_EQ(director().getRunningScene(), shown);
    EXPECT_NE(layer->getSubscribeMe(), nullptr);

    // The rebuild is queued as a job, so it needs both the due jobs and a step of the clock to
    // replace the scene.
    runDueJobs();
    step(0.05);
    const auto rebuilt = director().getRunningScene();
    ASSERT_NE(rebuilt, shown);
    // A depth of 2 after a single enter shows that the rebuilt scene took the old one's place
    // rather than stacking over it.
    EXPECT_EQ(director().getSceneStackDepth(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<CompetitionLayer>(rebuilt->getChildByTag(CompetitionLayer::kLayerTag)));
    EXPECT_EQ(labelText(CompetitionLayer::kOptinHeaderTag), "Turn on the switch for Leaderboard");

    // A layer no longer shown asks in vain: the screen shown stays.
    layer->refresh();
    runDueJobs();
    step(0.05);
    EXPECT_EQ(director().getRunningScene(), rebuilt);
}

TEST_F(CompetitionLayerTest, ItsOverlayViewsHideForAGateAndLetGoOfThePageOnExit)
{
    setParent(true, true);
    auto layer = enter();
    ASSERT_TRUE(layer);
    // A shared pointer keeps the web view alive, so it can still be checked after leaving removes
    // it from the overlay root.
    const std::shared_ptr<OverlayView> page = overlay(CompetitionLayer::kWebViewTag)->sharedAs<OverlayView>();
    const std::vector<std::int64_t> tags{CompetitionLayer::kTitleTag, CompetitionLayer::kWebViewTag};
    layer->onHideNativeControls();
    for (const auto tag : tags) {
        EXPECT_TRUE(overlay(tag)->isHidden()) << tag;
    }
    layer->onShowNativeControls();
    for (const auto tag : tags) {
        EXPECT_FALSE(overlay(tag)->isHidden()) << tag;
    }
    // Left before the page answered: the answer reaches no layer.
    leave();
    // The layer clears the page's delegate on exit. The events are then cleared, so any late
    // report from the pending load would show up in the comparison below.
    EXPECT_EQ(std::static_pointer_cast<WebView>(page)->getDelegate(), nullptr);
    sink->events.clear();
    deliverAnswers();
    EXPECT_EQ(events(), std::vector<std::string>{});
}

} // namespace
} // namespace quorvane::competitionpage
