#pragma once
// The game's button and badge widget: an icon sprite with a text label over
// it, moved, scaled and faded together. Screens use it for buttons ("Exit",
// "Go!", mode buttons, gate keys), counters and labelled pictures; the
// speech bubble derives from it. The widget node itself stays at its
// parent's origin with no size: icon and label are its children and move
// instead, so its position is the icon's. Touches go to a target through a
// tap function and a press/release ("toggle") function, both given the
// widget's argument; a touch on the icon or on the shown label counts. The
// parent owns the widget like any node.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"

namespace quorvane {

class FiniteTimeAction;
class OverlayFigure;

class IconWithText : public Node {
public:
    using TouchSelector = std::function<void(const std::any& argument)>;
    // `state` is 1 when a touch goes down on the icon, 0 when it leaves or ends.
    using TouchToggleSelector = std::function<void(const std::any& argument, int state)>;

    static constexpr float DefaultStrokeWeight = 0.1f;
    static constexpr int IconZ = 0;
    static constexpr int LabelZ = 1;
    static constexpr int OverlayZ = 2;
    // An overlay figure is as wide as this share of the view.
    static constexpr double OverlayWidthShare = 1.0 / 15.0;
    // The icon name's place in an icon path format.
    static constexpr const char* IconNamePlaceholder = "%@";

    // Text, font name and size, icon position, tag, label colour, outline
    // colour and width, icon name and the path format it fills.
    static std::shared_ptr<IconWithText> create(const std::string& text, const std::string& font, int fontSize,
                                                const Point& position, int tag, const Color& color,
                                                const Color& strokeColor, float strokeWeight, const std::string& icon,
                                                const std::string& iconPath);
    // A plainly coloured label.
    static std::shared_ptr<IconWithText> create(const std::string& text, const std::string& font, int fontSize,
                                                const Point& position, int tag, const Color& color,
                                                const std::string& icon, const std::string& iconPath);
    // ... with the label moved from the icon by an offset.
    static std::shared_ptr<IconWithText> create(const std::string& text, const std::string& font, int fontSize,
                                                const Point& position, int tag, const Color& color,
                                                const std::string& icon, const std::string& iconPath,
                                                const Point& labelOffset);
    IconWithText();

    // Builds the label and the icon; subclasses call it once after construction.
    void initWithString(const std::string& text, const std::string& font, int fontSize, const Point& position, int tag,
                        const Color& color, const Color& strokeColor, float strokeWeight, const std::string& icon,
                        const std::string& iconPath);

    // --- placement and appearance ---
    // The icon's position.
    const Point& getPosition() const override;
    // Moves the icon there, the label with it.
    void setPosition(const Point& value) override;
    using Node::setPosition;
    void setLabelOffset(const Point& offset);
    // Icon (and disabled icon) to the first point, label to the second.
    void updateIconPosition(const Point& iconAt, const Point& labelAt);
    // Sets the scales and remembers them as the ones to return to.
    void updateIconScale(double iconScale, double labelScale);
    // Scale icon, label, overlay, disabled icon and label offset together.
    void scaleUpBy(double factor);
    void scaleDownBy(double factor);
    // Back to the remembered scales and the caller's label offset.
    void scaleDownToOriginalScale();
    // Icon and label back to the remembered scales (overlay and offset untouched).
    void resetScale();
    virtual void updateIconOpacity(double iconOpacity, double labelOpacity);
    virtual void fadeTo(double opacity, double duration);
    // Runs a copy of the action on the label and another on the icon.
    void runActionOnChildren(const std::shared_ptr<FiniteTimeAction>& action);
    void inflateDeflateFor(double duration);
    // A fixed label box, text centred both ways.
    void updateLabelDimentions(const Size& size);
    // New text, tag (widget, label, icon) and visibility (label, icon).
    void update(const std::string& text, int tag, bool visible);
    using Node::update;
    // The same with the text an object describes (a candy's equation).
    template <class Described>
    void updateWithEquation(const Described& equation, int tag, bool visible)
    {
        update(equation.description(), tag, visible);
    }
    // Hook for subclasses: the visibility set by update().
    virtual void onVisibilityChanged(bool visible);
    // The icon's bounding box.
    Rect rectangle() const;
    // Adds the widget to the parent; a widget with parts of its own beside
    // it (a speech bubble's tap label) adds those too.
    virtual void addToParent(Node& parent, int z);
    // Carries the figure over the icon, sized to a fifteenth of the view's width.
    void addOverlayCharacter(std::shared_ptr<OverlayFigure> figure);
    void removeOverlayImage();
    bool isEnabled() const { return enabled; }
    // Disabled: the disabled icon (when there is one) shows instead, and
    // touches that hit the widget are swallowed.
    void setEnabled(bool value);

    // --- state ---
    const std::string& getString() const { return string; }
    const std::string& getFont() const { return font; }
    int getFontSize() const { return fontSize; }
    const Point& getIconPosition() const { return iconPosition; }
    const std::shared_ptr<Label>& getLabel() const { return label; }
    const std::shared_ptr<Sprite>& getIconSprite() const { return iconSprite; }
    const std::shared_ptr<Sprite>& getDisabledIconSprite() const { return disabledIconSprite; }
    void setDisabledIconSprite(std::shared_ptr<Sprite> sprite);
    const std::string& getIcon() const { return icon; }
    const std::string& getIconPath() const { return iconPath; }
    const std::shared_ptr<OverlayFigure>& getOverlayImage() const { return overlayImage; }
    double getOriginalIconScale() const { return originalIconScale; }
    double getOriginalLabelScale() const { return originalLabelScale; }
    double getOriginalOverlayImageScale() const { return originalOverlayImageScale; }
    const Point& getLabelOffset() const { return labelOffset; }
    const Point& getCurrentLabelOffset() const { return currentLabelOffset; }
    float getStrokeWeight() const { return strokeWeight; }
    const Color& getStrokeColor() const { return strokeColor; }
    bool isTouchMoving() const { return touchIsMoving; }
    // The widget's own 32-bit tag.
    std::int64_t getTag() const override { return widgetTag; }
    void setTag(std::int64_t value) override { widgetTag = static_cast<std::int32_t>(value); }

    // --- touches ---
    // The target is held weakly: nothing is called once it is gone.
    void setTouchSelectorTarget(const std::shared_ptr<void>& target) { touchSelectorTarget = target; }
    void setTouchSelector(TouchSelector selector) { touchSelector = std::move(selector); }
    void setTouchToggleSelector(TouchToggleSelector selector) { touchToggleSelector = std::move(selector); }
    void setArgument(std::any value) { argument = std::move(value); }
    const std::any& getArgument() const { return argument; }
    // The icon's box (scaled, widened by the hit-area expansion) holds the world point.
    bool doesTouchIconAt(const Point& worldPoint) const;
    bool doesTouchIcon(const Touch& touch) const;
    // The label, while it shows words, names the widget: a finger on the
    // word under a button ("Exit") presses it as one on the picture does.
    bool doesTouchCaptionAt(const Point& worldPoint) const;
    bool doesTouchWidget(const Touch& touch) const;
    bool hitTestWithWorldPos(const Point& worldPoint) const override;
    // Enabled, showing, with a tap or toggle function; the target is not
    // asked, so a widget whose target was never set is found out.
    bool answersTaps() const override;
    // The icon's centre.
    Point getTapPoint() const override;
    bool touchBegan(Touch& touch, const TouchEvent& event) override;
    void touchMoved(Touch& touch, const TouchEvent& event) override;
    void touchEnded(Touch& touch, const TouchEvent& event) override;

    // Takes label and icon out of the widget too.
    void removeFromParentAndCleanup(bool cleanupChild) override;
    // Lets go of the touch target, the argument and the overlay figure.
    void onExit() override;

private:
    void placeLabel();
    static std::shared_ptr<Sprite> loadIcon(const std::string& file);
    bool isTransparent() const;
    bool hasLiveTarget() const { return !touchSelectorTarget.expired(); }
    void forEachIcon(const std::function<void(Sprite&)>& apply);

    bool enabled = false;
    std::string string;
    std::string font;
    int fontSize = 0;
    Point iconPosition;
    std::shared_ptr<Label> label;
    std::int32_t widgetTag = 0;
    std::shared_ptr<Sprite> iconSprite;
    std::shared_ptr<Sprite> disabledIconSprite;
    std::string icon;
    std::string iconPath;
    std::shared_ptr<OverlayFigure> overlayImage;
    double originalIconScale = 1.0;
    double originalLabelScale = 1.0;
    double originalOverlayImageScale = 1.0;
    TouchSelector touchSelector;
    TouchToggleSelector touchToggleSelector;
    std::weak_ptr<void> touchSelectorTarget;
    std::any argument;
    bool touchIsMoving = false;
    float strokeWeight = DefaultStrokeWeight;
    Color strokeColor = Color::white();
    // As the caller set it, and as scaled since.
    Point labelOffset;
    Point currentLabelOffset;
};

} // namespace quorvane
