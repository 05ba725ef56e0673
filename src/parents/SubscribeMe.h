#pragma once
// The e-mail report subscription control: overlay views (an address field,
// the offers sentence and switch, or the subscribed address) in a container
// laid over the game view, and engine buttons beside them ("Get Reports",
// or "Unsubscribe" and "Get Report Now!"). The address is checked before
// anything else happens to it, then, when the host asks for it, the
// parental gate comes, then it is stored and signed up. The host sets the
// options after creating it and before adding it; everything is built on
// entry and taken off the game view on exit. Log lines never hold an
// address. Owned by its host (tag 49394).
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/AlertViewDelegate.h"
#include "platform/engine/Color.h"
#include "platform/engine/Node.h"
#include "platform/engine/Point.h"
#include "platform/engine/Size.h"

namespace quorvane {

class IconWithText;
class OverlayLinkLabel;
class OverlayView;
class ParentalGate;
class SwitchControl;
class TextField;

class SubscribeMe : public Node, public AlertViewDelegate {
public:
    using Handler = std::function<void()>;

    static constexpr std::int64_t kEmailTag = 59494;
    static constexpr std::int64_t kOffersBoxTag = 59495;
    static constexpr std::int64_t kOffersSwitchTag = 59493;
    static constexpr std::int64_t kSkipLinkTag = 55933;
    static constexpr std::int64_t kSubscribeButtonTag = 38226;
    static constexpr std::int64_t kSendReportButtonTag = 38227;
    static constexpr int kButtonZ = 1;

    static constexpr const char* kPlaceholder = "Email Address";
    static constexpr const char* kSubscribeText = "Get Reports";
    static constexpr const char* kUnsubscribeText = "Unsubscribe";
    static constexpr const char* kSendReportText = "Get Report Now!";
    // While a requested send is out the button says so, its picture dimmed,
    // and takes no taps.
    static constexpr const char* kSendingReportText = "Sending...";
    static constexpr double kSendingIconOpacity = 0.3;
    static constexpr const char* kSubscribedFormat = "Email:  ";
    // A long subscribed address shrinks by this step, down to this size.
    static constexpr double kAddressFontStep = 0.9;
    static constexpr double kSmallestAddressFontSize = 10.0;
    static constexpr const char* kOffersText = "Get info on new products, learning activities, free stuff and more";
    static constexpr const char* kSkipText = "Maybe Later";
    static constexpr const char* kButtonFont = "Lato-Black";
    static constexpr const char* kButtonIcon = "student-Button";
    static constexpr const char* kButtonIconPath = "Assets/image/quorvane/report/%@.png";
    static constexpr const char* kGateKey = "parentalGateForContactUs";

    static constexpr const char* kInvalidTitle = "Invalid Email";
    static constexpr const char* kConfirmTitle = "Confirmation Required";
    static constexpr const char* kConfirmMessage = "Click on the link sent to verify your email id";
    static constexpr const char* kSavedTitle = "Address Saved";
    static constexpr const char* kSavedMessage =
        "Your address is saved, but the sign-up could not be sent just now. It will be sent again when the "
        "network is back or the game starts again; then look for the link to verify your email id.";
    static constexpr const char* kGoodbyeTitle = "Sorry to see you go";
    static constexpr const char* kGoodbyeMessage =
        "You will no longer receive any progress reports for students registered on this device!";
    static constexpr const char* kNoNetworkTitle = "Unable to connect to network";
    static constexpr const char* kNoNetworkMessage =
        "Please try again after sometime when internet connectivity is restored!";
    static constexpr const char* kNoReportsTitle = "Unable to send reports!";
    static constexpr const char* kNoReportsMessage = "Cannot send reports when device is not connected to the "
                                                     "network.  Please try again after network connectivity is "
                                                     "restored.";
    static constexpr const char* kOkButton = "OK";
    static constexpr const char* kUnvalidatedText = "(unvalidated)";
    static constexpr const char* kUnvalidatedLog = "NOw got to explain them!!!!!!!!!!!!";
    static constexpr const char* kUnvalidatedTitle = "Pleae confirm your email";
    static constexpr const char* kUnvalidatedMessage = "You should get a confirmation email soon - you'll need to "
                                                       "click on the confirm link before we can send you reports!";

    static constexpr const char* kAnalyticsCategory = "Parent";
    static constexpr const char* kAnalyticsLabel = "Unknown";
    static constexpr const char* kSubscribedAction = "EmailReportSubscribed";
    static constexpr const char* kUnsubscribedAction = "EmailReportUnsubscribed";
    static constexpr const char* kSendNowAction = "EmailSubscriptionSendReportsNow";
    static constexpr const char* kSendNowOfflineAction = "EmailSubscriptionSendReportsNowNoNetwork";

    static constexpr double kSwitchDelaySeconds = 1.0;
    static constexpr double kFadeInSeconds = 0.5;
    static constexpr double kFadeSeconds = 0.4;

    static std::shared_ptr<SubscribeMe> create(const Point& position);
    // Where the host placed the control (the text field's corner).
    const Point& getTextFieldPosition() const { return textFieldPosition; }

    // --- the host's options ---
    void setRequireParentalGate(bool value) { requireParentalGate = value; }
    // Run when the "Confirmation Required" alert goes; while it is set, the
    // fading for a gate is also told to a parent that is a NativeControlsHost.
    void setSubscribeHandler(Handler value) { subscribeHandler = std::move(value); }
    // The "Maybe Later" link's action; without it there is no link.
    void setSkipHandler(Handler value) { skipHandler = std::move(value); }
    void setShouldNotSwitchControls(bool value) { shouldNotSwitchControls = value; }
    void setShowGetReports(bool value) { showGetReports = value; }
    // Kept for a leaderboard page; the control never runs it.
    void setLeaderboardOptinHandler(Handler value) { leaderboardOptinHandler = std::move(value); }
    // The colour of the control's texts (white unless the host's background is light).
    void setTextColor(const Color& value) { textColor = value; }

    void onEnter() override;
    void onExit() override;

    // Builds the entry form or the subscribed state for what is stored.
    void switchControls();
    // The address checked, then the gate when asked for, then stored.
    bool subscribeUser(const std::string& address);
    bool actualSubscribeUser(const std::string& address);
    bool unsubscribeUser();
    static bool NSStringIsValidEmail(const std::string& address);

    std::shared_ptr<IconWithText> getSubscribeButton() const;
    // Another text for the subscribe button, laid out under its picture again.
    void setSubscribeButtonText(const std::string& text);
    void onHideNativeControls();
    void onShowNativeControls();
    void onParentGateFinished(ParentalGate& gate);
    void alertViewDidDismissWithButtonIndex(AlertView& alertView, int buttonIndex) override;
    bool textFieldShouldReturn(TextField& field);

    // An underlined "(unvalidated)" framed from the size of the view it goes
    // beside, whose tap explains that reports wait for the address to be
    // confirmed. Offered to a host that shows an unconfirmed address; the
    // control itself places none.
    std::shared_ptr<OverlayLinkLabel> buildUnValidatedInfo(const OverlayView& beside);
    void onUnValidatedButtonClicked(OverlayLinkLabel& label);

    // Button actions: each acts only as a touch starts (1).
    void subscribeUser(const std::any& sender, int isTouchStarted);
    void unsubscribeUser(const std::any& sender, int isTouchStarted);
    void onSendReport(const std::any& sender, int isTouchStarted);

    // What is on the game view (nullptr when not).
    const std::shared_ptr<OverlayView>& getContainer() const { return view; }
    const std::shared_ptr<OverlayLinkLabel>& getSkipLink() const { return skipLink; }
    std::shared_ptr<TextField> getEmailField() const;
    std::shared_ptr<SwitchControl> getOffersSwitch() const;

private:
    using Action = void (SubscribeMe::*)(const std::any&, int);

    void addEmailTextField();
    void addEmailTextView(const std::string& address, bool isVerified);
    void addSubscribeMeButton(const std::string& text, Action action);
    void addSendEmailReportButton();
    void addGetFreeStuffControl();
    void buildSkipText();
    std::shared_ptr<IconWithText> makeButton(const std::string& text, float fontSize, const Point& at, std::int64_t tag,
                                             Action action);
    void placeButtonLabel(IconWithText& button) const;
    void showAlert(const char* title, const char* message, bool withDelegate);
    void switchControlsLater();
    void fadeNativeControls(bool shown);
    void setParentInteraction(bool enabled);
    // "Get Report Now!" waiting for a requested send, or back to normal.
    void showSendReportWaiting(bool waiting);
    std::string typedAddress() const;

    Size szWin;
    Point textFieldPosition;
    std::shared_ptr<OverlayView> view;
    std::shared_ptr<OverlayLinkLabel> skipLink;
    bool requireParentalGate = false;
    Handler subscribeHandler;
    Handler skipHandler;
    bool shouldNotSwitchControls = false;
    bool showGetReports = false;
    Handler leaderboardOptinHandler;
    Color textColor = Color::white();
    std::uint64_t reportsSettledObserver = 0;
};

} // namespace quorvane
