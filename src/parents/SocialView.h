#pragma once
// The "Share It!" group of the Subscribe page: a caption and three round
// buttons under it, to tell others about the game by e-mail or on the two
// social networks. A network's button uses the system composer where there
// is one and otherwise opens the network's web share page, filled from the
// network's share text (the remote one, or our built-in one when the remote
// text cannot be read). Buttons act as a finger touches them. Owned by the
// contact page (tag 49393).
#include <any>
#include <memory>
#include <optional>
#include <string>

#include "data/settings/SocialShareInfo.h"
#include "platform/engine/Color.h"
#include "platform/engine/Node.h"
#include "platform/engine/Point.h"
#include "platform/engine/Size.h"

namespace quorvane {

class IconWithText;

class SocialView : public Node {
public:
    static constexpr const char* kLabelText = "Share It!";
    static constexpr const char* kButtonIconPath = "Assets/image/quorvane/allWorlds/button/%@.png";
    static constexpr const char* kEmailImage = "email";
    static constexpr const char* kFacebookImage = "fb";
    static constexpr const char* kTwitterImage = "tw";
    static constexpr int kButtonTag = 10;
    static constexpr int kLabelZ = 3;
    static constexpr int kButtonZ = 1;
    static constexpr double kButtonSpreadDivisor = 12.0;
    static constexpr double kButtonsCentreShare = 4.0 / 5.0;
    // Each icon is this share of the buttons' spacing wide, so they do not touch.
    static constexpr double kIconWidthShare = 0.85;

    static constexpr const char* kFacebookHost = "https://www.facebook.com";
    static constexpr const char* kTwitterHost = "https://twitter.com";

    static constexpr const char* kAnalyticsCategory = "Parent";
    static constexpr const char* kAnalyticsLabel = "Unknown";
    static constexpr const char* kEmailAction = "ContactUsEmail";
    static constexpr const char* kFacebookAction = "ContactUsFaceBook";
    static constexpr const char* kTwitterAction = "ContactUsTwitter";

    static std::shared_ptr<SocialView> create(const Point& labelPosition);

    // The share pages' addresses: each value encoded as a query component,
    // in the pages' parameter order; a missing value is empty.
    static std::string facebookShareURL(const SocialShareInfo& info, const std::string& appId);
    static std::string twitterShareURL(const SocialShareInfo& info);
    // The e-mail share link made openable: only what an address cannot hold
    // is escaped, escapes already in it stay.
    static std::string emailShareURL(const std::string& link);
    // The remote share text of a network, else the built-in one.
    static std::optional<SocialShareInfo> facebookShareInfo();
    static std::optional<SocialShareInfo> twitterShareInfo();

    void onEnter() override;

    void addLabel();
    // The caption's colour (white unless the host's background is light).
    void setLabelColor(const Color& value) { labelColor = value; }
    // Whether the system composer was shown for the share text.
    bool canShowSocialDialog(const SocialShareInfo& info);
    void onEmailClicked(const std::any& sender, int isTouchStarted);
    void onFBClicked(const std::any& sender, int isTouchStarted);
    void onTWClicked(const std::any& sender, int isTouchStarted);

private:
    using Handler = void (SocialView::*)(const std::any&, int);
    void addButton(const std::string& caption, const std::string& image, Handler handler, int xMargin);
    static void logEvent(const std::string& action);

    Size szWin;
    Point labelPosition;
    Color labelColor = Color::white();
};

} // namespace quorvane
