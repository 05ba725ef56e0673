#pragma once
// A learner's button in the chooser: an overlay button that carries the
// learner's login, draws its name plate (picture and centred name) only
// inside its background frame, acts as soon as a finger touches it, and may
// carry a delete cross on its top-right corner. The chooser's page views own
// the buttons.
#include <functional>
#include <memory>
#include <string>

#include "platform/app/OverlayButton.h"
#include "platform/engine/Color.h"
#include "platform/engine/Rect.h"

namespace quorvane {

class OverlayImageView;
class OverlayControlHost;

class CustomUIButton : public OverlayButton {
public:
    using TouchDownAction = std::function<void(CustomUIButton& button)>;

    static constexpr const char* DeleteButtonImage = "Assets/image/quorvane/allWorlds/button/close.png";
    static constexpr const char* DeleteSound = "Assets/audio/sounds/bleep.wav";

    static std::shared_ptr<CustomUIButton> create(const Rect& frame);

    const std::string& getUserData() const { return userData; }
    void setUserData(std::string value) { userData = std::move(value); }
    const Rect& getBackgroundFrame() const { return backgroundFrame; }
    void setBackgroundFrame(const Rect& frame) { backgroundFrame = frame; }
    // The name shown on the plate.
    void setTitle(const std::string& text, const std::string& fontName, double fontSize, const Color& color);
    const std::string& getTitle() const { return title; }
    // Runs when a touch begins on the button.
    void setTouchDownAction(TouchDownAction action) { touchDown = std::move(action); }

    // Draws the picture inside the background frame, with the title centred
    // on it; the button's own background stays empty.
    void setBackgroundImage(const std::string& file);
    const std::string& getBackgroundImage() const { return backgroundImage; }
    // A cross of size s at (width − s, 0) that calls `callback` with this
    // button, after a bleep, when touched.
    void addDeleteButtonWithCallBack(std::function<void(CustomUIButton& button)> callback, double size);
    const std::shared_ptr<CustomUIButton>& getDeleteButton() const { return deleteButton; }
    void deleteClicked();

    // Its touch-down action counts as its handler.
    bool answersTaps() const override;

protected:
    bool viewTouchBegan(Touch& touch, const TouchEvent& event) override;

private:
    std::string userData;
    Rect backgroundFrame;
    std::string title;
    std::string titleFont;
    double titleFontSize = 0.0;
    Color titleColor = Color::black();
    std::string backgroundImage;
    TouchDownAction touchDown;
    std::function<void(CustomUIButton& button)> deleteCallBack;
    std::shared_ptr<OverlayImageView> plate;
    std::shared_ptr<OverlayControlHost> titleView;
    std::shared_ptr<CustomUIButton> deleteButton;
};

} // namespace quorvane
