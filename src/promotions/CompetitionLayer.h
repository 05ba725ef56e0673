#pragma once
// The competition screen: once the parent has subscribed to the e-mail
// reports and agreed to the competition, the online leaderboard's page in a
// web view under a "Leaderboard" title; until then a header saying what is
// missing and the subscription control. Which of the two forms shows is
// chosen on every enter, and a subscription rebuilds the screen. The title,
// header and web view are overlay views tagged 100, 101 and 5580, put on the
// overlay window on enter and taken off on exit. Nothing in the game opens
// this screen yet; it is reached by name. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "parents/NativeControlsHost.h"
#include "platform/app/WebViewDelegate.h"
#include "shell/screens/QuorvaneActLayerBase.h"

namespace quorvane {

class SceneNode;
class SubscribeMe;

class CompetitionLayer : public QuorvaneActLayerBase, public WebViewDelegate, public NativeControlsHost {
public:
    static constexpr const char* ScreenName = "CompetitionLayer";
    static constexpr std::int64_t kLayerTag = 8888;
    static constexpr std::int64_t kTitleTag = 100;
    static constexpr std::int64_t kOptinHeaderTag = 101;
    static constexpr std::int64_t kWebViewTag = 5580;
    static constexpr int kSubscribeMeZ = 2;
    // Shares of the view: the labels' top and height, the page's top and height.
    static constexpr double kLabelTopShare = 0.1;
    static constexpr double kLabelHeightShare = 0.2;
    static constexpr double kPageTopShare = 0.2;
    static constexpr double kPageHeightShare = 0.8;
    static constexpr double kHandButtonHeightShare = 0.9;
    static constexpr double kSubscribeMeXShare = 0.1;
    static constexpr float kSubscribeMeYShare = 0.7f;

    static constexpr const char* kTitleText = "Leaderboard";
    static constexpr const char* kSwitchOnText = "Turn on the switch for Leaderboard";
    static constexpr const char* kAddEmailText = "Add your email id for Leaderboard";
    static constexpr const char* kAddEmailAndSwitchOnText = "Add your email id and turn on the switch for Leaderboard";

    static constexpr const char* kCategory = "Competition";
    static constexpr const char* kStartAction = "Start";
    static constexpr const char* kCompletedAction = "Completed";
    static constexpr const char* kFailedAction = "Failed";
    static constexpr const char* kEndAction = "End";

    // A new scene holding one new layer (tag 8888).
    static std::shared_ptr<SceneNode> scene();

    void onEnter() override;
    void onExit() override;

    void addLeaderboard();
    void addLeaderboardLabel();
    void addLeaderboardOptinLabel();
    void addSubscribeMeControl();
    // The opt-in header for what the parent has done so far.
    static std::string getLeaderboardHeader(bool hasSubscriptions, bool consentGiven);
    std::string getLeaderboardHeader() const;
    void onLeaderboardOptin();
    void competitionOptinSwitchChanged(bool on);
    // Builds the screen again from what is stored, on the next turn of the
    // main queue: the control that asks for it is still running its call.
    void refresh();
    void removeNativeControls();

    void webViewDidFinishLoad(WebView& view) override;
    void webViewDidFailLoadWithError(WebView& view, const std::string& error) override;
    // The overlay views hide while a parental gate is up (the gate is drawn under them).
    void onHideNativeControls() override;
    void onShowNativeControls() override;

    const std::shared_ptr<SubscribeMe>& getSubscribeMe() const { return subscribeMe; }

private:
    static bool parentHasSubscriptions();
    void logEvent(const char* action, const std::optional<std::string>& label = std::nullopt) const;
    void addLabel(std::int64_t tag, const std::string& text, int fontSize);
    void setNativeControlsHidden(bool hidden);

    std::shared_ptr<SubscribeMe> subscribeMe;
    bool refreshQueued = false;
};

} // namespace quorvane
