#pragma once
// The settings panel of the home screen (mode 1) and the pause panel of the
// game screens (mode 0): six buttons in two rows over a frosted picture of
// the screen behind, each with a caption below. Every press is handed to the
// opener's callbacks; the opener adds the panel to its scene and owns it.
#include <cstdint>
#include <memory>
#include <string>

#include "shell/screens/PausePanelCallbacks.h"
#include "shell/screens/QuorvaneLayerBase.h"

namespace quorvane {

class Button;

class ButtonsPanelScene : public QuorvaneLayerBase {
public:
    using Selector = PausePanelCallbacks::Callback;

    static constexpr int PauseMode = PausePanelCallbacks::PauseMode;
    static constexpr int SettingsMode = 1;
    static constexpr int BackdropMode = 2;
    static constexpr std::int64_t PanelTag = 9000;
    static constexpr int PanelZ = 1000;
    static constexpr std::int64_t ButtonNodeTag = 2000;
    static constexpr int ButtonNodeZ = 3;
    static constexpr std::int64_t ResumeTag = 1002;
    static constexpr std::int64_t RestartTag = 1003;
    static constexpr std::int64_t ExitTag = 1004;
    static constexpr std::int64_t MusicTag = 1005;
    static constexpr std::int64_t SoundTag = 1006;
    static constexpr std::int64_t CreditsTag = 1007;
    static constexpr std::int64_t RateUsTag = 1008;
    static constexpr std::int64_t HintsTag = 1009;
    static constexpr std::int64_t CaptionTagOffset = 90;
    // White, fully drawn on a text plate: half-faded white read as grey on
    // the dark blurred backdrop.
    static constexpr double CaptionOpacity = 1.0;
    static constexpr double MinimumTouchSize = 100.0;
    static constexpr float CaptionSizeFactor = 1.5F;
    static constexpr const char* PlainImageFormat = "Assets/image/quorvane/controlbuttons/%@.webp";
    static constexpr const char* OnImageFormat = "Assets/image/quorvane/controlbuttons/%@_on.webp";
    static constexpr const char* OffImageFormat = "Assets/image/quorvane/controlbuttons/%@_off.webp";

    // The settings layout; resume and restart are cleared.
    void setupCallbackForQuit(Selector quit, Selector sound, Selector music, Selector hints, Selector credits,
                              Selector rateUs, int mode);
    // The pause layout; credits and rate-us are cleared.
    void setupCallbackForResume(Selector resume, Selector quit, Selector restart, Selector sound, Selector music,
                                Selector hints, int mode);

    void onEnter() override;

    // Finds the button by tag in the button node and hands it (or nullptr) to the selector.
    void performWrappedSelector(std::int64_t tag, const Selector& selector);
    // Where a button goes, from its reference and a direction code (0 to 6).
    Point getPositionFor(const Node& button, const Node* reference, int direction) const;
    int getPanelMode() const { return panelMode; }

private:
    std::shared_ptr<Button> createControlButton(std::int64_t tag, const std::string& prefix, Selector selector,
                                                const Node* reference, int direction, const std::string& text,
                                                Node& buttons);
    std::shared_ptr<Button> createToggleButton(std::int64_t tag, const std::string& prefix, bool isEnabled,
                                               const Selector& selector, const Node* reference, int direction,
                                               const std::string& text, Node& buttons);
    void finishButton(Button& button, std::int64_t tag, const Node* reference, int direction, const std::string& text,
                      Node& buttons);

    Selector resumeSelector;
    Selector quitSelector;
    Selector restartSelector;
    Selector soundSelector;
    Selector musicSelector;
    Selector hintsSelector;
    Selector creditSelector;
    Selector rateUsSelector;
    int panelMode = PauseMode;
};

} // namespace quorvane
