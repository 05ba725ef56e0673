#pragma once
// A modal alert drawn by the engine: title, message and buttons over a
// dimmed screen. Showing does not block; a tapped button tells the delegate
// its index (in the order given; the first is the cancel button). While it
// shows it takes every touch and the keyboard focus (given back after). A
// shown alert needs no owner: it stays on top until a button closes it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/AlertViewDelegate.h"
#include "platform/app/ScreenOverlay.h"
#include "platform/engine/Button.h"
#include "platform/engine/TextFieldNode.h"

namespace quorvane {

class AlertView : public ScreenOverlay {
public:
    // Above every screen's own layers, gates and panels.
    static constexpr int kZOrder = 1'000'000;
    // An alert with no buttons could never be closed: it gets this one.
    static constexpr const char* kDefaultButtonTitle = "OK";

    // Sizes in points on a 768-point-high view (scaled with the view).
    static constexpr double kPanelWidthFraction = 0.48;
    static constexpr double kMaxPanelHeightFraction = 0.92;
    static constexpr double kPadding = 26.0;
    static constexpr double kGap = 14.0;
    static constexpr double kCornerRadius = 22.0;
    static constexpr double kShadowOffset = 5.0;
    static constexpr double kButtonHeight = 58.0;
    static constexpr double kButtonGap = 14.0;
    static constexpr double kButtonCornerRadius = 16.0;
    static constexpr double kButtonTitleMargin = 12.0;
    static constexpr double kTitleFontSize = 28.0;
    static constexpr double kMessageFontSize = 22.0;
    static constexpr double kButtonFontSize = 24.0;
    static constexpr double kDimOpacity = 0.45;
    static constexpr double kShadowOpacity = 0.25;
    static constexpr Color kCancelButtonColor{0.88, 0.92, 0.97, 1.0};
    static constexpr Color kCancelButtonPressedColor{0.76, 0.83, 0.92, 1.0};

    static std::shared_ptr<AlertView> create(std::string title, std::string message,
                                             std::vector<std::string> buttonTitles,
                                             std::weak_ptr<AlertViewDelegate> delegate = {});
    // Shows the alerts the AlertCenter holds (the store's apology...) and
    // every later one; the shell calls it once at start-up.
    static void presentAlertCenterAlerts();

    AlertView();

    // Puts the alert on screen (over the running scene, or the first one to run).
    void show();
    // Takes the alert away as if the button had been tapped, without the
    // tap's report: only alertViewDidDismissWithButtonIndex is told.
    void dismissWithClickedButtonIndex(int buttonIndex);

    const std::string& getTitle() const { return title; }
    const std::string& getMessage() const { return message; }
    int getNumberOfButtons() const { return static_cast<int>(buttonTitles.size()); }
    // Empty for an index out of range.
    std::string getButtonTitleAtIndex(int buttonIndex) const;
    // nullptr for an index out of range.
    std::shared_ptr<Button> getButtonAtIndex(int buttonIndex) const;
    void setDelegate(std::weak_ptr<AlertViewDelegate> value) { delegate = std::move(value); }
    // Told the index of the button tapped, after the delegate; kept by the
    // alert (an alert of the AlertCenter has no delegate to own it).
    void setButtonHandler(std::function<void(int buttonIndex)> value) { buttonHandler = std::move(value); }

    // The alert covers the screen: touches outside its buttons go nowhere.
    bool hitTestWithWorldPos(const Point& worldPoint) const override;
    bool touchBegan(Touch& touch, const TouchEvent& event) override;

private:
    void build();
    std::shared_ptr<Node> buildPanel(double scale, double panelWidth);
    std::shared_ptr<Button> buildButton(const std::string& buttonTitle, const Size& size, double scale, int index);
    void buttonTapped(int buttonIndex);
    void takeTextFocus();
    void giveBackTextFocus();

    std::string title;
    std::string message;
    std::vector<std::string> buttonTitles;
    std::weak_ptr<AlertViewDelegate> delegate;
    std::function<void(int)> buttonHandler;
    std::vector<std::shared_ptr<Button>> buttons;
    std::weak_ptr<TextFieldNode> focusBeforeShowing;
};

} // namespace quorvane
