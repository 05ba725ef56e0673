/*
 * Implements a push button node: a background sprite shows the picture for the current state, and
 * a label sits over it. Every state setter goes through stateChanged, which picks the frame,
 * resets the scale, runs layout and then applies the highlight zoom. The size setters run layout
 * directly. Touches drive the highlighted flag, and a touch that ends inside the button or its
 * visible caption fires triggerAction.
 */
#include "platform/engine/Button.h"

#include <algorithm>

#include "platform/engine/Touch.h"

namespace quorvane {

std::shared_ptr<Button> Button::create(const std::string& title, const std::string& image)
{
    // An empty image name gives a button with no normal picture, so its size comes only from the
    // preferred size and the title.
    return create(title, image.empty() ? nullptr : SpriteFrame::frameWithImageNamed(image));
}

std::shared_ptr<Button> Button::create(const std::string& title, std::shared_ptr<SpriteFrame> normal,
                                       std::shared_ptr<SpriteFrame> highlightedFrame,
                                       std::shared_ptr<SpriteFrame> disabledFrame)
{
    auto button = std::make_shared<Button>();
    // The selected state gets no frame here and shows the normal picture until
    // setBackgroundSpriteFrame gives it one.
    button->frames[State::Normal] = std::move(normal);
    button->frames[State::Highlighted] = std::move(highlightedFrame);
    button->frames[State::Disabled] = std::move(disabledFrame);
    button->label->setString(title);
    button->stateChanged();
    return button;
}

Button::Button() : background(Sprite::create()), label(Label::create("", "", kDefaultTitleSize))
{
    setAnchorPoint(Point{0.5, 0.5});
    setUserInteractionEnabled(true);
    // The background is drawn at z 0 and the label at z 1, so the title lies over the picture.
    addChild(background, 0);
    addChild(label, 1);
}

void Button::setBackgroundSpriteFrame(std::shared_ptr<SpriteFrame> frame, State state)
{
    frames[state] = std::move(frame);
    stateChanged();
}

std::shared_ptr<SpriteFrame> Button::getBackgroundSpriteFrame(State state) const
{
    const auto found = frames.find(state);
    return found == frames.end() ? nullptr : found->second;
}

void Button::setTitle(const std::string& title)
{
    label->setString(title);
    layout();
}

void Button::setPreferredSize(const Size& size)
{
    preferredSize = size;
    layout();
}

void Button::setMaxSize(const Size& size)
{
    maxSize = size;
    layout();
}

void Button::setHorizontalPadding(double points)
{
    horizontalPadding = std::max(0.0, points);
    layout();
}

void Button::setVerticalPadding(double points)
{
    verticalPadding = std::max(0.0, points);
    layout();
}

void Button::setLabelPosition(const Point& fraction)
{
    labelPosition = fraction;
    layout();
}

Button::State Button::getState() const
{
    // Disabled wins over highlighted, which wins over selected: a button that is disabled and
    // selected reports Disabled.
    if (!enabled) {
        return State::Disabled;
    }
    if (highlighted) {
        return State::Highlighted;
    }
    return selected ? State::Selected : State::Normal;
}

void Button::setEnabled(bool value)
{
    enabled = value;
    if (!enabled) {
        // Disabling drops the highlight, so a button that is enabled again does not come back
        // highlighted.
        highlighted = false;
    }
    stateChanged();
}

void Button::setSelected(bool value)
{
    selected = value;
    stateChanged();
}

void Button::setHighlighted(bool value)
{
    highlighted = value;
    stateChanged();
}

void Button::stateChanged()
{
    // A state without its own picture shows the normal one.
    auto frame = getBackgroundSpriteFrame(getState());
    if (!frame) {
        frame = getBackgroundSpriteFrame(State::Normal);
    }
    if (frame != background->getSpriteFrame()) {
        background->setSpriteFrame(frame);
    }
    const double zoom = zoomWhenHighlighted && highlighted ? kZoomWhenHighlighted : 1.0;
    // The scale goes back to 1 before layout so that layout's scale is not multiplied by an
    // earlier zoom. The zoom is then applied on top: a layout scale of 2 becomes 2.2 while
    // highlighted.
    background->setScale(1.0);
    layout();
    if (zoom != 1.0) {
        background->setScaleX(background->getScaleX() * zoom);
        background->setScaleY(background->getScaleY() * zoom);
    }
}

void Button::layout()
{
    label->setDimensions(Size{});
    const Size text = label->getString().empty() ? Size{} : label->getContentSize();
    const auto frame = background->getSpriteFrame();
    const Size picture = frame ? frame->getOriginalSize() : Size{};

    // A preferred size of zero or less on an axis falls back to the picture's size. Each axis then
    // grows to fit the text plus padding on both sides.
    Size size{preferredSize.width > 0.0 ? preferredSize.width : picture.width,
              preferredSize.height > 0.0 ? preferredSize.height : picture.height};
    size.width = std::max(size.width, text.width + 2.0 * horizontalPadding);
    size.height = std::max(size.height, text.height + 2.0 * verticalPadding);

    bool capped = false;
    if (maxSize.width > 0.0 && maxSize.width < size.width) {
        size.width = maxSize.width;
        capped = true;
    }
    if (maxSize.height > 0.0 && maxSize.height < size.height) {
        size.height = maxSize.height;
        capped = true;
    }
    if (capped && !label->getString().empty()) {
        // The label is limited to the padded space inside the cap, clamped between zero and its
        // own text size.
        label->setDimensions(Size{std::clamp(size.width - 2.0 * horizontalPadding, 0.0, text.width),
                                  std::clamp(size.height - 2.0 * verticalPadding, 0.0, text.height)});
    }
    // The background keeps its picture's aspect ratio.
    if (frame && picture.height > 0.0) {
        // Worked: a 100 x 40 picture with 60 x 30 text and vertical padding 10 gives height
        // max(40, 50) = 50. Width becomes 50 * 100 / 40 = 125, so the scales are 1.25 x 1.25.
        size.width = size.height * picture.width / picture.height;
    }

    if (picture.width > 0.0 && picture.height > 0.0) {
        background->setScaleX(size.width / picture.width);
        background->setScaleY(size.height / picture.height);
    }
    background->setPosition(Point{size.width / 2.0, size.height / 2.0});
    // A label position of (0, 0) is taken as centred, so the label cannot be placed exactly at the
    // bottom-left corner.
    const Point at = labelPosition == Point{} ? Point{0.5, 0.5} : labelPosition;
    label->setPosition(Point{at.x * size.width, at.y * size.height});
    setContentSize(size);
}

void Button::triggerAction()
{
    if (!enabled) {
        return;
    }
    if (togglesSelectedState) {
        setSelected(!selected);
    }
    if (callback) {
        // The callback may remove the button; keep it alive until it returns.
        const auto keep = sharedAs<Button>();
        // The callback is copied so that replacing it from inside the call does not destroy the
        // function while it runs.
        const auto call = callback;
        notePressed();
        call(*this);
    }
}

bool Button::hitTestWithWorldPos(const Point& worldPoint) const
{
    if (Node::hitTestWithWorldPos(worldPoint)) {
        return true;
    }
    const auto named = caption.lock();
    if (!named || named->getOpacity() <= 0.0) {
        return false;
    }
    // The caption and every one of its ancestors must be visible for a touch on it to count.
    for (const Node* up = named.get(); up != nullptr; up = up->getParent()) {
        if (!up->isVisible()) {
            return false;
        }
    }
    return named->hitTestWithWorldPos(worldPoint);
}

bool Button::touchBegan(Touch&, const TouchEvent&)
{
    if (!enabled) {
        return false;
    }
    setHighlighted(true);
    return true;
}

void Button::touchMoved(Touch& touch, const TouchEvent&)
{
    const bool inside = hitTestWithWorldPos(touch.getLocation());
    if (inside != highlighted) {
        setHighlighted(inside);
    }
}

void Button::touchEnded(Touch& touch, const TouchEvent&)
{
    const bool inside = hitTestWithWorldPos(touch.getLocation());
    // The highlight is dropped before the action, so the callback sees the button unhighlighted.
    setHighlighted(false);
    if (inside) {
        triggerAction();
    }
}

void Button::touchCancelled(Touch&, const TouchEvent&)
{
    setHighlighted(false);
}

} // namespace quorvane
