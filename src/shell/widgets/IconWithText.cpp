/*
 * The widget node keeps iconPosition and a label offset, and placeLabel() derives the label's spot
 * from the two. The scale methods change icon, disabled icon, label and overlay together, and
 * remember the scales and offset to return to. The touch handlers check enabled, transparency and
 * whether the weak target is still alive. A toggle function handles press and release. A tap
 * function fires on touch end unless a toggle function is set, or the drag happened inside a
 * sliding container.
 */
#include "shell/widgets/IconWithText.h"

#include <cmath>

#include "platform/engine/Director.h"
#include "platform/engine/Touch.h"
#include "platform/engine/actions/FadeTo.h"
#include "platform/engine/actions/FiniteTimeAction.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/widgets/OverlayFigure.h"
#include "shell/widgets/SlidingContainer.h"

namespace quorvane {

namespace {
// Only the first placeholder is replaced, and a format without one comes back unchanged:
// "icons/%@.png" with "exit" gives "icons/exit.png".
std::string fillIconPath(const std::string& format, const std::string& name)
{
    std::string path = format;
    const std::string placeholder = IconWithText::IconNamePlaceholder;
    if (const auto at = path.find(placeholder); at != std::string::npos) {
        path.replace(at, placeholder.size(), name);
    }
    return path;
}

// Each axis is multiplied on its own, so a non-uniform or mirrored scale keeps its shape.
void multiplyScale(Node& node, double factor)
{
    node.setScaleX(node.getScaleX() * factor);
    node.setScaleY(node.getScaleY() * factor);
}
} // namespace

std::shared_ptr<IconWithText> IconWithText::create(const std::string& text, const std::string& font, int fontSize,
                                                   const Point& position, int tag, const Color& color,
                                                   const Color& strokeColor, float strokeWeight,
                                                   const std::string& icon, const std::string& iconPath)
{
    auto widget = std::make_shared<IconWithText>();
    widget->initWithString(text, font, fontSize, position, tag, color, strokeColor, strokeWeight, icon, iconPath);
    return widget;
}

std::shared_ptr<IconWithText> IconWithText::create(const std::string& text, const std::string& font, int fontSize,
                                                   const Point& position, int tag, const Color& color,
                                                   const std::string& icon, const std::string& iconPath)
{
    // The outline colour equals the label colour, so initWithString adds no outline.
    return create(text, font, fontSize, position, tag, color, color, DefaultStrokeWeight, icon, iconPath);
}

std::shared_ptr<IconWithText> IconWithText::create(const std::string& text, const std::string& font, int fontSize,
                                                   const Point& position, int tag, const Color& color,
                                                   const std::string& icon, const std::string& iconPath,
                                                   const Point& labelOffset)
{
    auto widget = create(text, font, fontSize, position, tag, color, icon, iconPath);
    widget->setLabelOffset(labelOffset);
    return widget;
}

IconWithText::IconWithText() = default;

void IconWithText::initWithString(const std::string& text, const std::string& fontName, int size, const Point& position,
                                  int tag, const Color& color, const Color& stroke, float weight,
                                  const std::string& iconName, const std::string& iconPathFormat)
{
    string = text;
    font = fontName;
    fontSize = size;
    iconPosition = position;
    widgetTag = tag;
    setColor(color);
    icon = iconName;
    iconPath = iconPathFormat;
    strokeWeight = weight;
    strokeColor = stroke;

    label = Label::create(string, font, static_cast<double>(fontSize));
    label->setPosition(iconPosition);
    label->setTag(widgetTag);
    label->setVisible(true);
    label->setColor(color);
    // An outline is drawn only when the two colours differ.
    if (!(color == strokeColor)) {
        label->setOutlineColor(strokeColor);
        label->setOutlineWidth(strokeWeight);
    }

    iconSprite = loadIcon(fillIconPath(iconPath, icon));
    // Icon and label start on the same point, the icon position, with a zero label offset.
    iconSprite->setPosition(label->getPosition());
    iconSprite->setTag(widgetTag);
    disabledIconSprite.reset();

    addChild(iconSprite, IconZ);
    addChild(label, LabelZ);

    labelOffset = Point{};
    currentLabelOffset = Point{};
    setUserInteractionEnabled(true);
    // A zero size keeps the widget node itself sizeless, so hits come from its children.
    setContentSize(Size{});
    // This runs after the children exist, so the normal icon is made visible.
    setEnabled(true);
}

std::shared_ptr<Sprite> IconWithText::loadIcon(const std::string& file)
{
    // A path is a file; a bare name may be a frame of the frame cache.
    if (file.find('/') != std::string::npos) {
        return Sprite::create(file);
    }
    return Sprite::createWithSpriteFrameName(file);
}

// --- placement and appearance ---

const Point& IconWithText::getPosition() const
{
    // Before initWithString there is no icon, and the node's own position is used.
    return iconSprite ? iconSprite->getPosition() : Node::getPosition();
}

void IconWithText::setPosition(const Point& value)
{
    // The point is stored before the null check, so it is kept even when no icon exists yet.
    iconPosition = value;
    if (!iconSprite) {
        return;
    }
    iconSprite->setPosition(value);
    if (disabledIconSprite) {
        disabledIconSprite->setPosition(value);
    }
    placeLabel();
}

void IconWithText::setLabelOffset(const Point& offset)
{
    labelOffset = offset;
    // Both offsets are set here, but only currentLabelOffset is changed by scaling.
    currentLabelOffset = offset;
    placeLabel();
}

void IconWithText::placeLabel()
{
    if (label) {
        // For example, an icon at (100,50) with offset (0,-30) puts the label at (100,20).
        label->setPosition(iconPosition + currentLabelOffset);
    }
}

// The label goes to an absolute point, and the offset is not recomputed from it. A later
// placeLabel() moves the label back to icon plus offset.
void IconWithText::updateIconPosition(const Point& iconAt, const Point& labelAt)
{
    forEachIcon([&](Sprite& sprite) { sprite.setPosition(iconAt); });
    if (label) {
        label->setPosition(labelAt);
    }
    iconPosition = iconAt;
}

void IconWithText::updateIconScale(double iconScale, double labelScale)
{
    forEachIcon([&](Sprite& sprite) { sprite.setScale(iconScale); });
    if (label) {
        label->setScale(labelScale);
    }
    // These are the values that scaleDownToOriginalScale() and resetScale() return to.
    originalIconScale = iconScale;
    originalLabelScale = labelScale;
}

void IconWithText::scaleUpBy(double factor)
{
    forEachIcon([&](Sprite& sprite) { multiplyScale(sprite, factor); });
    if (label) {
        multiplyScale(*label, factor);
    }
    if (overlayImage) {
        if (auto root = overlayImage->getRootNode()) {
            multiplyScale(*root, factor);
        }
    }
    // The offset grows with the parts, so the label keeps its place relative to the icon. With
    // factor 2, (0,-30) becomes (0,-60).
    currentLabelOffset = currentLabelOffset * factor;
    placeLabel();
}

void IconWithText::scaleDownBy(double factor)
{
    // Zero, infinite and NaN factors are ignored. scaleDownBy(2) becomes scaleUpBy(0.5).
    if (factor == 0.0 || !std::isfinite(factor)) {
        return;
    }
    scaleUpBy(1.0 / factor);
}

void IconWithText::scaleDownToOriginalScale()
{
    forEachIcon([&](Sprite& sprite) { sprite.setScale(originalIconScale); });
    if (label) {
        label->setScale(originalLabelScale);
    }
    if (overlayImage) {
        if (auto root = overlayImage->getRootNode()) {
            root->setScale(originalOverlayImageScale);
        }
    }
    // The caller's offset is restored exactly rather than divided back, so repeated scaling leaves
    // no rounding drift.
    currentLabelOffset = labelOffset;
    placeLabel();
}

void IconWithText::resetScale()
{
    // The offset and overlay are untouched, so the label keeps its current place.
    forEachIcon([&](Sprite& sprite) { sprite.setScale(originalIconScale); });
    if (label) {
        label->setScale(originalLabelScale);
    }
}

void IconWithText::updateIconOpacity(double iconOpacity, double labelOpacity)
{
    // The disabled icon and the overlay keep their opacity.
    if (iconSprite) {
        iconSprite->setOpacity(iconOpacity);
    }
    if (label) {
        label->setOpacity(labelOpacity);
    }
}

void IconWithText::fadeTo(double opacity, double duration)
{
    runActionOnChildren(FadeTo::create(duration, opacity));
}

void IconWithText::runActionOnChildren(const std::shared_ptr<FiniteTimeAction>& action)
{
    if (!action) {
        return;
    }
    if (label) {
        // Label and icon each run their own clone, so their animations are independent of each
        // other and of the caller's action.
        label->runAction(action->clone());
    }
    if (iconSprite) {
        iconSprite->runAction(action->clone());
    }
}

void IconWithText::inflateDeflateFor(double duration)
{
    runActionOnChildren(QuorvaneCocosUtil::getSharedInstance().buildInflateDeflateSequence(duration));
}

void IconWithText::updateLabelDimentions(const Size& size)
{
    if (!label) {
        return;
    }
    label->setDimensions(size);
    // The text is centred both ways each time a box is set.
    label->setHorizontalAlignment(TextAlignment::Center);
    label->setVerticalAlignment(VerticalTextAlignment::Center);
}

void IconWithText::update(const std::string& text, int tag, bool visible)
{
    string = text;
    widgetTag = tag;
    if (label) {
        label->setString(text);
        label->setTag(tag);
        label->setVisible(visible);
    }
    if (iconSprite) {
        iconSprite->setTag(tag);
        iconSprite->setVisible(visible);
    }
    // Subclasses are told even when label or icon is missing.
    onVisibilityChanged(visible);
}

void IconWithText::onVisibilityChanged(bool)
{}

Rect IconWithText::rectangle() const
{
    return iconSprite ? iconSprite->getBoundingBox() : Rect{};
}

void IconWithText::addToParent(Node& parent, int z)
{
    // sharedAs needs the widget to be held by a shared_ptr already, as create() arranges.
    parent.addChild(sharedAs<Node>(), z);
}

void IconWithText::addOverlayCharacter(std::shared_ptr<OverlayFigure> figure)
{
    overlayImage = std::move(figure);
    if (!overlayImage) {
        return;
    }
    overlayImage->setPosition(iconPosition);
    auto root = overlayImage->getRootNode();
    if (!root) {
        return;
    }
    // The figure is scaled to a fixed share of the window width. For example, a window 1500 wide
    // gives a wanted width of 100, so a figure 50 wide at scale 1 gets scale 2. A figure of zero
    // width keeps its scale.
    const double width = overlayImage->getFigureBoundingBox().size.width;
    if (width > 0.0) {
        const double wanted = Director::getSharedInstance().getWinSize().width * OverlayWidthShare;
        root->setScale(root->getScale() * wanted / width);
    }
    // This scale is the one that scaleDownToOriginalScale() restores.
    originalOverlayImageScale = root->getScale();
    root->setTag(widgetTag);
    addChild(root, OverlayZ);
}

void IconWithText::removeOverlayImage()
{
    if (overlayImage) {
        overlayImage->onBeforeExit();
    }
    overlayImage.reset();
}

void IconWithText::setEnabled(bool value)
{
    // With no disabled icon, disabling leaves the normal icon showing; only the flag changes.
    if (value) {
        if (disabledIconSprite) {
            disabledIconSprite->setVisible(false);
        }
        if (iconSprite) {
            iconSprite->setVisible(true);
        }
    } else if (disabledIconSprite) {
        disabledIconSprite->setVisible(true);
        if (iconSprite) {
            iconSprite->setVisible(false);
        }
    }
    enabled = value;
}

void IconWithText::setDisabledIconSprite(std::shared_ptr<Sprite> sprite)
{
    if (disabledIconSprite) {
        removeChild(disabledIconSprite);
    }
    disabledIconSprite = std::move(sprite);
    if (!disabledIconSprite) {
        return;
    }
    // The disabled icon copies the icon's position and per-axis scale so it covers the icon
    // exactly.
    disabledIconSprite->setPosition(iconPosition);
    if (iconSprite) {
        disabledIconSprite->setScaleX(iconSprite->getScaleX());
        disabledIconSprite->setScaleY(iconSprite->getScaleY());
    }
    disabledIconSprite->setVisible(!enabled);
    addChild(disabledIconSprite, IconZ);
}

void IconWithText::forEachIcon(const std::function<void(Sprite&)>& apply)
{
    if (iconSprite) {
        apply(*iconSprite);
    }
    if (disabledIconSprite) {
        apply(*disabledIconSprite);
    }
}

// --- touches ---

bool IconWithText::doesTouchIconAt(const Point& worldPoint) const
{
    if (!iconSprite) {
        return false;
    }
    // The box is centred on the icon's position in the widget's space. For example, content 80×40
    // at scale 0.5, expansion 10 and position (100,100) give x 70–130 and y 80–120.
    const Point local = convertToNodeSpace(worldPoint);
    const Point at = iconSprite->getPosition();
    const Size size = iconSprite->getContentSize();
    const double width = size.width * std::fabs(iconSprite->getScaleX());
    const double height = size.height * std::fabs(iconSprite->getScaleY());
    const double e = getHitAreaExpansion();
    return Rect{at.x - width / 2.0 - e, at.y - height / 2.0 - e, width + 2.0 * e, height + 2.0 * e}.containsPoint(
        local);
}

bool IconWithText::doesTouchIcon(const Touch& touch) const
{
    return doesTouchIconAt(touch.getLocation());
}

bool IconWithText::doesTouchCaptionAt(const Point& worldPoint) const
{
    // The caption counts only while it is visible, not fully faded and not empty.
    return label && label->isVisible() && label->getOpacity() > 0.0 && !label->getString().empty()
        && label->hitTestWithWorldPos(worldPoint);
}

bool IconWithText::doesTouchWidget(const Touch& touch) const
{
    return doesTouchIconAt(touch.getLocation()) || doesTouchCaptionAt(touch.getLocation());
}

bool IconWithText::hitTestWithWorldPos(const Point& worldPoint) const
{
    return (iconSprite && iconSprite->hitTestWithWorldPos(worldPoint))
        || (label && label->hitTestWithWorldPos(worldPoint));
}

bool IconWithText::answersTaps() const
{
    const bool shown = (iconSprite && iconSprite->isVisible()) || (label && label->isVisible());
    // A missing target is not checked here, so a widget whose target was never set still reports
    // itself as tappable.
    return enabled && shown && !isTransparent() && (touchSelector || touchToggleSelector);
}

Point IconWithText::getTapPoint() const
{
    if (!iconSprite) {
        return Node::getTapPoint();
    }
    const Size size = iconSprite->getContentSize();
    // The centre in the sprite's own space is converted to world coordinates.
    return iconSprite->convertToWorldSpace(Point{size.width / 2.0, size.height / 2.0});
}

bool IconWithText::isTransparent() const
{
    // A missing part counts as fully transparent, so the widget is transparent only when neither
    // part shows.
    const double iconOpacity = iconSprite ? iconSprite->getOpacity() : 0.0;
    const double labelOpacity = label ? label->getOpacity() : 0.0;
    return iconOpacity <= 0.0 && labelOpacity <= 0.0;
}

bool IconWithText::touchBegan(Touch& touch, const TouchEvent&)
{
    if (!enabled) {
        // Returning true claims the touch, so a disabled widget swallows it.
        return true;
    }
    touchIsMoving = false;
    if (isTransparent()) {
        return false;
    }
    const bool onWidget = doesTouchWidget(touch);
    if (hasLiveTarget() && touchToggleSelector && onWidget) {
        // The widget and the function are held for the call, so the callback may remove the widget
        // or replace the selector.
        const auto keep = sharedAs<IconWithText>();
        const auto toggle = touchToggleSelector;
        notePressed();
        toggle(argument, 1);
        return true;
    }
    // The touch is claimed only if a tap can fire at its end.
    return touchSelector && hasLiveTarget() && onWidget;
}

void IconWithText::touchMoved(Touch& touch, const TouchEvent&)
{
    if (!enabled) {
        return;
    }
    touchIsMoving = true;
    // Each move outside the widget sends the release state again.
    if (hasLiveTarget() && touchToggleSelector && !doesTouchWidget(touch)) {
        const auto keep = sharedAs<IconWithText>();
        const auto toggle = touchToggleSelector;
        toggle(argument, 0);
    }
}

void IconWithText::touchEnded(Touch& touch, const TouchEvent&)
{
    if (!enabled || isTransparent()) {
        return;
    }
    const auto keep = sharedAs<IconWithText>();
    // With a toggle function set, the end of a touch only sends release and never taps.
    if (hasLiveTarget() && touchToggleSelector) {
        const auto toggle = touchToggleSelector;
        toggle(argument, 0);
        return;
    }
    // In a sliding container a dragged touch never taps. The moving flag is left set here and is
    // reset by the next touchBegan.
    if (touchIsMoving && dynamic_cast<const SlidingContainer*>(getParent()) != nullptr) {
        return;
    }
    if (touchSelector && hasLiveTarget() && doesTouchWidget(touch)) {
        const auto tap = touchSelector;
        notePressed();
        tap(argument);
        return;
    }
    touchIsMoving = false;
}

void IconWithText::removeFromParentAndCleanup(bool cleanupChild)
{
    // Label and icon are removed from the widget before the widget leaves its parent.
    if (label) {
        removeChild(label, cleanupChild);
    }
    if (iconSprite) {
        removeChild(iconSprite, cleanupChild);
    }
    Node::removeFromParentAndCleanup(cleanupChild);
}

void IconWithText::onExit()
{
    Node::onExit();
    // The target, the argument and the overlay are released after the base exit. The overlay's
    // onBeforeExit is not called here.
    touchSelectorTarget.reset();
    argument.reset();
    overlayImage.reset();
}

} // namespace quorvane
