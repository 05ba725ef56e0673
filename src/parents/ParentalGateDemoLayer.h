#pragma once
// A screen to look at the parental gate (`quorvane --screen ParentalGateDemo`):
// a plain screen with a button that opens a gate over it, opened once on
// entering. The right code or the close button closes the gate and says
// which it was. Built on every enter, as screens are.
#include <memory>

#include "shell/screens/QuorvaneActLayerBase.h"

namespace quorvane {

class Label;
class SceneNode;

class ParentalGateDemoLayer : public QuorvaneActLayerBase {
public:
    static constexpr const char* ScreenName = "ParentalGateDemo";
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/backgrounds/meadow.webp";
    static constexpr const char* GateKey = "parentalGateForDemo";
    static constexpr const char* OpenText = "Grown-ups";
    static constexpr const char* WaitingText = "Behind the gate";
    static constexpr const char* ClearedText = "Gate cleared";
    static constexpr const char* ClosedText = "Gate closed";
    static constexpr double OpenDelaySeconds = 0.1;

    // A scene holding a new demo layer.
    static std::shared_ptr<SceneNode> scene();

    void onEnter() override;
    // Opens a new gate over the screen.
    void openGate();

private:
    std::shared_ptr<Label> status;
    // Off while the gate it opened lies over it.
    std::shared_ptr<IconWithText> openButton;
    bool gateShown = false;
};

} // namespace quorvane
