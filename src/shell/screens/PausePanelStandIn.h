#pragma once
// The pause panel used until the menus install the full settings panel: a
// dimmed cover over the whole screen that swallows every touch, a card with
// "Paused" and two buttons, Resume and Quit, which call the opening screen
// back. Made by PausePanelFactory; the screen adds it to its scene.
#include <memory>

#include "platform/engine/Button.h"
#include "platform/engine/Node.h"
#include "shell/screens/PausePanelCallbacks.h"

namespace quorvane {

class PausePanelStandIn : public Node {
public:
    static constexpr const char* PanelImage = "Assets/image/quorvane/panel/pause_panel.webp";
    static constexpr const char* ButtonImage = "Assets/image/quorvane/panel/panel_button.webp";
    static constexpr const char* TitleText = "Paused";
    static constexpr const char* ResumeText = "Resume";
    static constexpr const char* QuitText = "Quit";
    // Node names of the two buttons.
    static constexpr const char* ResumeButtonName = "resume";
    static constexpr const char* QuitButtonName = "quit";
    static constexpr double CoverOpacity = 0.45;
    // Heights as shares of the view height.
    static constexpr double PanelHeightShare = 0.62;
    static constexpr double ButtonHeightShare = 0.12;

    static std::shared_ptr<PausePanelStandIn> create(const PausePanelCallbacks& callbacks);
    explicit PausePanelStandIn(PausePanelCallbacks callbacks);

    std::shared_ptr<Button> getResumeButton() const { return resumeButton; }
    std::shared_ptr<Button> getQuitButton() const { return quitButton; }

    // Every touch on the screen stops here (the buttons above it take theirs).
    bool hitTestWithWorldPos(const Point& worldPoint) const override;
    bool touchBegan(Touch& touch, const TouchEvent& event) override;

private:
    void build();
    std::shared_ptr<Button> makeButton(const std::string& title, const std::string& name,
                                       const PausePanelCallbacks::Callback& callback, const Point& at);

    PausePanelCallbacks callbacks;
    std::shared_ptr<Button> resumeButton;
    std::shared_ptr<Button> quitButton;
};

} // namespace quorvane
