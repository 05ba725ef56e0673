#pragma once
// A push button: a background picture per state (normal, highlighted,
// disabled, selected) and an optional title. It is pressed when a touch that
// began on it ends on it. The layout keeps the background picture's aspect
// ratio and leaves a title position the caller set; with no preferred size
// the button takes its picture's size. A caption of its own beside it (a
// word under its picture) is part of it for touches.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteFrame.h"

namespace quorvane {

class Button : public Node {
public:
    enum class State { Normal, Highlighted, Disabled, Selected };
    using Callback = std::function<void(Button& button)>;

    static constexpr double kDefaultTitleSize = 14.0;
    static constexpr double kZoomWhenHighlighted = 1.1;

    // A button with a title (may be empty) over the picture (a frame name or image file).
    static std::shared_ptr<Button> create(const std::string& title, const std::string& image);
    static std::shared_ptr<Button> create(const std::string& title, std::shared_ptr<SpriteFrame> normal,
                                          std::shared_ptr<SpriteFrame> highlighted = nullptr,
                                          std::shared_ptr<SpriteFrame> disabled = nullptr);
    Button();

    void setCallback(Callback value) { callback = std::move(value); }
    void setBackgroundSpriteFrame(std::shared_ptr<SpriteFrame> frame, State state);
    std::shared_ptr<SpriteFrame> getBackgroundSpriteFrame(State state) const;
    std::shared_ptr<Sprite> getBackground() const { return background; }
    std::shared_ptr<Label> getLabel() const { return label; }
    void setTitle(const std::string& title);
    const std::string& getTitle() const { return label->getString(); }

    // Sizes in points; zero on an axis means the picture's size.
    void setPreferredSize(const Size& size);
    void setMaxSize(const Size& size);
    void setHorizontalPadding(double points);
    void setVerticalPadding(double points);
    // The title's position in fractions of the button; (0, 0) means centred.
    void setLabelPosition(const Point& fraction);
    // A node outside the button that names it, held weakly: while it shows,
    // a touch on it is a touch on the button.
    void setCaption(const std::shared_ptr<Node>& node) { caption = node; }
    std::shared_ptr<Node> getCaption() const { return caption.lock(); }
    bool hitTestWithWorldPos(const Point& worldPoint) const override;

    bool isEnabled() const { return enabled; }
    void setEnabled(bool value);
    bool isHighlighted() const { return highlighted; }
    bool isSelected() const { return selected; }
    void setSelected(bool value);
    // A press toggles the selected state.
    void setTogglesSelectedState(bool value) { togglesSelectedState = value; }
    void setZoomWhenHighlighted(bool value) { zoomWhenHighlighted = value; }
    State getState() const;

    // Presses the button as a tap would.
    void triggerAction();
    // Sizes and places background and title.
    void layout();

    bool touchBegan(Touch& touch, const TouchEvent& event) override;
    void touchMoved(Touch& touch, const TouchEvent& event) override;
    void touchEnded(Touch& touch, const TouchEvent& event) override;
    void touchCancelled(Touch& touch, const TouchEvent& event) override;
    bool answersTaps() const override { return enabled && callback != nullptr; }

private:
    void setHighlighted(bool value);
    void stateChanged();

    Callback callback;
    std::map<State, std::shared_ptr<SpriteFrame>> frames;
    std::shared_ptr<Sprite> background;
    std::shared_ptr<Label> label;
    Size preferredSize;
    Size maxSize;
    double horizontalPadding = 0.0;
    double verticalPadding = 0.0;
    Point labelPosition;
    bool enabled = true;
    bool highlighted = false;
    bool selected = false;
    bool togglesSelectedState = false;
    bool zoomWhenHighlighted = false;
    std::weak_ptr<Node> caption;
};

} // namespace quorvane
