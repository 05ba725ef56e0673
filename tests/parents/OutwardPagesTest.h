/*
 * Sets up a gtest fixture for the outward pages. PageSettings replaces the remote settings, so
 * each test controls the share texts and the email rule and can read back the events and stages
 * the pages log. SetUp installs PageSettings through the factory slot, resets the shared instances
 * built from earlier settings, routes the web-page launcher into the opened list, writes the
 * pictures the pages load and leaves the tracker offline. Tests then run a page with show, touch
 * it with press or button, and read results through shown, alertTitles and opened. TearDown undoes
 * each installation, so state held in static members and shared singletons does not carry into the
 * next test.
 */
#pragma once
// The fixture of the outward pages' tests (printables, support, contact and
// the subscription control): the parents' fixture plus the pages' pictures,
// remote settings that record what the pages log and answer our share
// texts, a browser that records what it is asked to open, and helpers that
// find what the pages put on screen.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ParentsTest.h"
#include "data/services/AnalyticsSink.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/ServerSettingsFactory.h"
#include "parents/DeploymentSettings.h"
#include "platform/app/AlertView.h"
#include "platform/app/OverlayAnimation.h"
#include "platform/app/OverlayWindow.h"
#include "platform/app/ProgressHUD.h"
#include "platform/app/WebPageOpener.h"
#include "platform/engine/SceneNode.h"
#include "shell/startup/EventTracker.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

// What the pages ask of the remote settings, and what they tell them.
class PageSettings : public ServerSettings {
public:
    // Static so a test can read them without holding the instance the settings factory creates;
    // SetUp empties both lists before each test.
    static inline std::vector<std::string> events;
    static inline std::vector<std::string> stages;
    // Parsed again on every getShareInfoForFB or getShareInfoForTW call, so a change a test makes
    // after SetUp shows on the page's next request.
    static inline std::string facebookJson;
    static inline std::string twitterJson;
    static inline std::string shareByEmail;
    // SetUp puts this back to false, so only a test that sets it sees the compulsory-email
    // behaviour.
    static inline bool emailCompulsory = false;

    std::string getContactUsTitle() const override { return "Weekly reports for grown-ups"; }
    std::string getShareByEmailUrl() const override { return shareByEmail; }
    std::optional<SocialShareInfo> getShareInfoForFB() const override
    {
        return SocialShareInfo::fromJSONString(facebookJson);
    }
    std::optional<SocialShareInfo> getShareInfoForTW() const override
    {
        return SocialShareInfo::fromJSONString(twitterJson);
    }
    bool getIsEmailCompulsory() const override { return emailCompulsory; }
    // Events are appended in the order logged, with duplicates kept, so a test can assert the
    // exact sequence.
    void logAnalyticsEvent(const std::string& event) override { events.push_back(event); }
    // The stage's parameter map is ignored; only the stage name is recorded.
    void logMoveToStage(const std::string& stage, const std::map<std::string, std::string>&) override
    {
        stages.push_back(stage);
    }
};

class OutwardPagesTest : public ParentsTest {
protected:
    void SetUp() override
    {
        // The parents' fixture runs first, so everything below builds on the state it prepared.
        ParentsTest::SetUp();
        PageSettings::events.clear();
        PageSettings::stages.clear();
        PageSettings::facebookJson = R"({"serviceType":"com.example.social.first","title":"Quorvane",)"
                                     R"("body":"Maths & monsters","url":"https://apps.example.org/q?id=7&ref=share",)"
                                     R"("onlineImageUrl":"https://images.example.org/share.png",)"
                                     R"("cancelEvent":"ContactUsFaceBookCanceled",)"
                                     R"("sharedEvent":"ContactUsFaceBookShared",)"
                                     R"("redirectUrl":"https://www.example.org/shared"})";
        PageSettings::twitterJson = R"({"serviceType":"com.example.social.second","body":"1+1=2? Try it!",)"
                                    R"("url":"https://apps.example.org/q?id=7&ref=share","hashtags":"maths,kids",)"
                                    R"("via":"quorvane","cancelEvent":"ContactUsTwitterCanceled",)"
                                    R"("sharedEvent":"ContactUsTwitterShared"})";
        PageSettings::shareByEmail = "mailto:?subject=A game&body=Try it.\n\nhttps://apps.example.org/q?id=7";
        PageSettings::emailCompulsory = false;
        // The factory goes in before the shared instance is reset, so the next request for the
        // shared settings builds a PageSettings rather than reusing one from an earlier test.
        ServerSettingsFactory::slot.install([] { return std::make_unique<PageSettings>(); });
        ServerSettings::resetSharedInstanceForTesting();
        OverlayAnimation::resetForTesting();
        OverlayWindow::resetSharedInstanceForTesting();
        // Each open request records its last argument as the address opened and reports success;
        // this relies on every call passing at least one argument.
        WebPageOpener::getSharedInstance().setLauncher([this](const std::vector<std::string>& arguments) {
            opened.push_back(arguments.back());
            return true;
        });
        // Writes, at 128 by 128, each button picture the pages may load, before any page is built.
        for (const char* image :
             {"Assets/image/quorvane/allWorlds/button/rating.png", "Assets/image/quorvane/allWorlds/button/email.png",
              "Assets/image/quorvane/allWorlds/button/fb.png", "Assets/image/quorvane/allWorlds/button/tw.png",
              "Assets/image/quorvane/report/student-Button.png"}) {
            writePng(image, 128, 128);
        }
        writeWebp("Assets/image/quorvane/buttons/pink_tentacly.webp", 200, 180);
        writeWebp("Assets/image/quorvane/buttons/purple_teeth.webp", 200, 180);
        // The pages ask the installed sink about the network, as in the game.
        AnalyticsSink::slot.install(EventTracker::defaultTracker().shared_from_this());
        // Each test starts offline; a test that needs the network turns it on itself.
        EventTracker::defaultTracker().setIsReachable(false);
    }

    void TearDown() override
    {
        // Undone roughly in reverse of SetUp, with the parents' fixture torn down last because
        // SetUp ran it first.
        EventTracker::defaultTracker().setIsReachable(false);
        AnalyticsSink::slot.install(nullptr);
        // Dropping the launcher also drops the lambda that captures this fixture, so it cannot be
        // called after the test ends.
        WebPageOpener::getSharedInstance().setLauncher(nullptr);
        DeploymentSettings::resetForTesting();
        ServerSettingsFactory::slot.install(nullptr);
        ServerSettings::resetSharedInstanceForTesting();
        OverlayWindow::resetSharedInstanceForTesting();
        OverlayAnimation::resetForTesting();
        ParentsTest::TearDown();
    }

    // A scene running the node, as the parents' scene would hold a page.
    std::shared_ptr<SceneNode> show(const std::shared_ptr<Node>& page)
    {
        auto scene = SceneNode::create();
        scene->addChild(page);
        director().runWithScene(scene);
        // Advances the test clock by 0.05 s so work the page schedules on entering gets a tick to
        // run before the test looks.
        step(0.05);
        return scene;
    }

    template <class T>
    std::vector<std::shared_ptr<T>> shown() const
    {
        std::vector<std::shared_ptr<T>> found;
        // Looks only at the running scene's direct children, so an overlay nested inside a page is
        // not found; the result is empty when no scene runs.
        if (auto scene = Director::getSharedInstance().getRunningScene()) {
            for (const auto& child : scene->getChildren()) {
                if (auto overlay = std::dynamic_pointer_cast<T>(child)) {
                    found.push_back(overlay);
                }
            }
        }
        return found;
    }

    std::vector<std::string> alertTitles() const
    {
        std::vector<std::string> titles;
        for (const auto& alert : shown<AlertView>()) {
            titles.push_back(alert->getTitle());
        }
        return titles;
    }

    void dismissAlerts()
    {
        for (const auto& alert : shown<AlertView>()) {
            // Presses button index 0 of each alert shown, then steps so the dismissals take effect
            // before the test goes on.
            alert->dismissWithClickedButtonIndex(0);
        }
        step(0.05);
    }

    // A finger on a widget's icon (acting on touch-down, as the pages' buttons do).
    template <class Widget>
    void press(const Widget& widget)
    {
        // The icon position is in the parent's space, so it is converted to world space before the
        // tap; the widget must have a parent.
        tapAt(widget.getParent()->convertToWorldSpace(widget.getIconPosition()));
    }

    // The page's button with that caption.
    static std::shared_ptr<IconWithText> button(const Node& page, const std::string& caption)
    {
        // Searches only the page's direct children and returns the first widget whose caption
        // matches exactly, or nullptr when none does.
        for (const auto& child : page.getChildren()) {
            if (auto widget = std::dynamic_pointer_cast<IconWithText>(child);
                widget && widget->getString() == caption) {
                return widget;
            }
        }
        return nullptr;
    }

    // Addresses handed to the web-page launcher, in call order.
    std::vector<std::string> opened;
};

} // namespace quorvane
