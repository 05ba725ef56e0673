#pragma once
// The "Subscribe" page of the parents' area (shown in India instead of
// "Printables"): a title from the remote settings, the e-mail report
// subscription control, "Rate Us!" (straight to the store: the page is
// already behind the gate), the "Share It!" group and an underlined
// "Privacy Policy" link in the overlay views. The parents' scene owns it
// (tag 98766); the link is taken off the game view on exit.
#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Node.h"
#include "platform/engine/Point.h"
#include "platform/engine/Size.h"

namespace quorvane {

class OverlayLinkLabel;

class ContactUsParentView : public Node {
public:
    static constexpr const char* ScreenName = "ContactUsParentView";
    static constexpr std::int64_t kPrivacyPolicyTag = 49392;
    static constexpr std::int64_t kSocialViewTag = 49393;
    static constexpr std::int64_t kSubscribeMeTag = 49394;
    static constexpr std::int64_t kRateUsTag = 1008;
    static constexpr int kRateUsMadeTag = 1032;
    // Dark on the light page background, where white would vanish.
    static constexpr Color kTextColor = Color::fromBytes(60, 40, 120);
    static constexpr int kChildZ = 3;
    static constexpr int kRateUsZ = 1;

    static constexpr const char* kRateUsText = "Rate Us!";
    static constexpr const char* kRateUsImage = "rating";
    static constexpr const char* kRateUsIconPath = "Assets/image/quorvane/allWorlds/button/%@.png";
    static constexpr const char* kRateUsAction = "RateUsContactUsClicked";
    static constexpr const char* kPrivacyPolicyText = "Privacy Policy";
    static constexpr double kPrivacyFadeSeconds = 0.5;
    // Icons of the row under the title, as shares of the view height.
    static constexpr double kRateUsIconHeightShare = 1.0 / 7.0;

    static constexpr const char* kAnalyticsCategory = "Parent";
    static constexpr const char* kAnalyticsAction = "ContactUs";
    static constexpr const char* kAnalyticsLabel = "Unknown";
    static constexpr const char* kStage = "ContactUs";

    static std::shared_ptr<ContactUsParentView> create(const Size& backgroundContentSize);

    void onEnter() override;
    void onExit() override;

    // Answers the title's left edge and its y.
    Point addTitle();
    void addSubscribeMeView(const Point& titleCorner);
    void addSocialView();
    void addRateUs();
    void addPrivacyPolicy();
    void onRateUsButtonClicked(const std::any& sender, int isTouchStarted);
    void onPrivacyPolicyButtonClicked();
    // The deployment's privacy page (a built-in one only when deployment.json
    // cannot be used).
    static std::string privacyPolicyURL();

    const std::shared_ptr<OverlayLinkLabel>& getPrivacyPolicyLabel() const { return privacyPolicy; }

private:
    Size szWin;
    Size backgroundContentSize;
    std::shared_ptr<OverlayLinkLabel> privacyPolicy;
};

} // namespace quorvane
