#pragma once
// The base of the interactive screens (home, board, parents' area, learner
// selection...): the screen base layer plus popups pinned over a full-screen
// mask with a close button and a "Go!" button, flash messages with a "Tap to
// Continue" label that clear themselves after 5 s, a list of floating
// sprites, and the hook through which the board starts its game. Owned by
// its scene like any screen layer; main thread only.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/names/EventNames.h"
#include "data/names/PlayModes.h"
#include "platform/engine/RunLoop.h"
#include "shell/screens/QuorvaneLayerBase.h"

namespace quorvane {

class IconWithText;
class Label;
class ParentalGate;

class QuorvaneActLayerBase : public QuorvaneLayerBase {
public:
    static constexpr int PopupMaskZ = 1000;
    static constexpr int PopupBackgroundZ = 1001;
    static constexpr std::int64_t OkButtonTag = 999;
    static constexpr int OkButtonZ = 1002;
    // Above the speech bubble (999): the coach explains a wrong answer while
    // its card shows, and the card's sum must not lie under the bubble's foot.
    static constexpr int FlashMessageZ = 1000;
    static constexpr int TapLabelZ = 1001;
    // The tag of the board's flash messages.
    static constexpr std::int64_t FlashMessageTag = -123;
    // The split-screen play mode, whose halves are turned.
    static constexpr int SplitScreenMode = PlayModes::SplitScreenMode;
    static constexpr double FlashSeconds = 5.0;

    static constexpr const char* LayerMaskImage = "Assets/image/quorvane/layermask.webp";
    static constexpr const char* CloseButtonImage = "Assets/image/quorvane/buttons/turquoise_blue.webp";
    static constexpr const char* OkButtonText = "Go!";
    static constexpr const char* OkButtonIcon = "turquoise_blue";
    static constexpr const char* TapToContinueText = "Tap to Continue";
    // The rate-us dialog's gate and analytics names.
    static constexpr const char* RateUsGateKey = "parentalGateForRateUs";
    static constexpr const char* SetupCategory = kSetupCategory;
    static constexpr const char* RateUsClearedAgeGateAction = "RateUsClearedAgeGate";
    static constexpr const char* RateUsFailedAgeGateAction = "RateUsFailedAgeGate";

    static constexpr double PopupButtonHeightShare = 0.125;
    static constexpr double OkFontUnits = 0.3;
    static constexpr double OkLabelOffset768 = 5.0;
    static constexpr double OkLabelOpacity = 0.7;
    static constexpr double LabelWidthShare = 0.9;
    static constexpr int TapLabelExtraSize = 20;
    static constexpr double TapLabelSizeFactor = 0.6;
    static constexpr double TapLabelOpacity = 0.4;
    // The tap label stands a third of the view up; in split screen it moves
    // a tenth of the view sideways per 90 degrees of turn.
    static constexpr double TapLabelHeightDivisor = 3.0;
    static constexpr double TapLabelShiftDivisor = 10.0;

    QuorvaneActLayerBase();
    explicit QuorvaneActLayerBase(const Color& color);

    // Empties the floating sprites, popups and flash messages, then the base exit.
    void onExit() override;

    // --- popups ---
    // Places the background at `position` (z 1001) as the popup's last
    // control, pins the controls over the mask and answers the background.
    std::shared_ptr<Sprite> addPopupContainerCtrls(std::vector<std::shared_ptr<Node>> controls, const Point& position,
                                                   const Point& buttonPosition, std::shared_ptr<Sprite> background);
    // The full-screen mask (a tap closes the popup) and the close button at
    // `buttonPosition`, then the controls, make up the popup.
    void pinPopupContents2Background(const std::vector<std::shared_ptr<Node>>& controls, const Point& buttonPosition);
    // Closes the popup.
    virtual void _helpOk_(Node* sender);
    // The close and "Go!" buttons' hook; nothing here.
    virtual void _dismissButtonClicked_(Node* sender);
    // The "Go!" button at the position, added at z 1002.
    std::shared_ptr<IconWithText> setupOkButton(const Point& position);
    // The label scale that keeps it within 90% of the icon's width (at most 1).
    double computeLabelScale(const IconWithText& widget) const;
    const std::vector<std::shared_ptr<Node>>& getPopupCtrls() const { return popupCtrls; }

    // --- flash messages ---
    // The message widget; none here, so the base shows no flash.
    virtual std::shared_ptr<IconWithText> createFlashMessage();
    // Shows the text in a new message with a tap label, in place of any
    // earlier one, and removes it 5 s later. `mistakeSound` is not used.
    void flashMsg(const std::string& text, int mode, const std::string& mistakeSound);
    // Removes the shown flash message, if any.
    void removeFlashMessage();
    // The message and tap label shown; empty exactly when nothing is shown.
    const std::vector<std::shared_ptr<Node>>& getFlashSprites() const { return flashSprites; }
    const std::shared_ptr<IconWithText>& getFlashMessage() const { return flashMessage; }

    // --- parental gate ---
    // Logs the action; goes to the store's rating page at once when the gate
    // was cleared already, otherwise through a new gate over this screen.
    void showRateUsDialog(const std::string& action, bool isParentalGateAlreadyCleared);
    // Asks the application, through the director's delegate, for the rating page.
    void takeThemToAppStore();
    // Touches back on for this layer and the gate sent away.
    virtual void onParentGateFinished(ParentalGate& gate);
    // A gate is about to cover the screen: screens hide their platform controls.
    virtual void onBeginShowParentalGate() {}

    // --- game start and floating sprites ---
    // The board's game initialisation; here, unused textures are dropped.
    virtual void initGame(bool firstTime, const std::any& sender);
    // initGame(true, none): the board schedules it once. (Names starting with
    // two underscores are reserved in C++, hence the dropped prefix.)
    void callGameInit4FirstTime();
    std::vector<std::shared_ptr<Node>>& getFloatingSprites() { return floatingSprites; }
    void clearFloatingSprites();

private:
    void placeSplitScreenFlash(IconWithText& message, Label& tapLabel, Node& parent);
    void placeFlash(IconWithText& message, Label& tapLabel);
    void clearFlashNodes();

    std::vector<std::shared_ptr<Node>> flashSprites;
    std::vector<std::shared_ptr<Node>> popupCtrls;
    std::shared_ptr<IconWithText> flashMessage;
    std::vector<std::shared_ptr<Node>> floatingSprites;
    std::optional<RunLoop::CallId> pendingFlashRemoval;
};

} // namespace quorvane
