#pragma once
// A screen that shows the shell's layers and widgets together (`quorvane --screen
// ShellDemo`): a background, the pause and exit buttons, an icon widget
// that wobbles and flashes a message when tapped, a popup with its "Go!"
// button, and a flash message. Built on every enter, as screens are.
#include <memory>

#include "shell/screens/QuorvaneActLayerBase.h"

namespace quorvane {

class SceneNode;

class ShellDemoLayer : public QuorvaneActLayerBase {
public:
    static constexpr const char* ScreenName = "ShellDemo";
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/backgrounds/meadow.webp";
    static constexpr const char* PopupImage = "Assets/image/quorvane/panel/pause_panel.webp";
    static constexpr const char* FlashBackgroundPath = "Assets/image/quorvane/allWorlds/backgrounds/%@.png";
    static constexpr const char* FlashBackgroundIcon = "flashMessageBackground";
    static constexpr const char* FlashText = "7 + 5 is not 13";
    static constexpr const char* WidgetText = "12";
    static constexpr const char* PopupText = "Well done!";
    static constexpr double WobbleSeconds = 0.6;

    // A scene holding a new demo layer.
    static std::shared_ptr<SceneNode> scene();

    void onEnter() override;
    // The board's message widget: a full-height banner with the text above its middle.
    std::shared_ptr<IconWithText> createFlashMessage() override;
    // "Go!" and the close button close the popup.
    void _dismissButtonClicked_(Node* sender) override;

private:
    void addWidget();
    void addPopup();
};

} // namespace quorvane
