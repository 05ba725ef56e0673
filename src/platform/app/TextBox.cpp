/*
 * The shared part of the text boxes: a subclass constructs it, then calls attachTextNode before
 * anything that touches `input`, and supplies placeText and the no-argument rebuildBackground.
 * Program text goes through acceptsText before reaching the text node. Each visit places the text
 * and draws the children clipped to the box, stacked as border (z 0), fill (z 1), text (z 2), with
 * subclass nodes above. Every size or colour change rebuilds the border and fill sprites from
 * scratch.
 */
#include "platform/app/TextBox.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/app/TextInputRules.h"
#include "platform/app/WidgetShapes.h"
#include "platform/app/WidgetStyle.h"
#include "platform/engine/Renderer.h"

namespace quorvane {

TextBox::TextBox(std::string kind, double fontSize, std::size_t maxLength, bool allowsLineFeeds,
                 const Color& backgroundColor)
    : backgroundColor(backgroundColor), fontSize(fontSize), kind(std::move(kind)), maxLength(maxLength),
      allowsLineFeeds(allowsLineFeeds)
{
    // With a bottom-left anchor, the children's positions are offsets from the box's bottom-left
    // corner.
    setAnchorPoint(Point{0.0, 0.0});
}

void TextBox::attachTextNode()
{
    input = TextFieldNode::create("", WidgetStyle::kFont, fontSize);
    input->setAnchorPoint(Point{0.0, 0.0});
    // The text node ignores touches, so a tap anywhere in the box is handled by the box itself.
    input->setUserInteractionEnabled(false);
    input->setTextColor(WidgetStyle::kTextColor);
    addChild(input, 2);
}

const std::string& TextBox::getText() const
{
    // `input` exists only after attachTextNode, so the text cannot be read before then.
    return input->getString();
}

bool TextBox::setText(const std::string& text)
{
    if (!acceptsText(text)) {
        // Only the byte count and the kind are logged, never the refused text.
        spdlog::warn("A text {} refused a text of {} bytes: not valid for the {}", kind, text.size(), kind);
        return false;
    }
    input->setString(text);
    return true;
}

bool TextBox::acceptsText(const std::string& text) const
{
    return TextInputRules::accepts(text, maxLength, allowsLineFeeds);
}

void TextBox::setMaxLength(std::size_t characters)
{
    // Zero becomes 1. Text already shown is not checked against the new limit; only later edits
    // are.
    maxLength = std::max<std::size_t>(1, characters);
}

void TextBox::setBackgroundColor(const Color& value)
{
    backgroundColor = value;
    rebuildBackground();
}

void TextBox::resignFirstResponder()
{
    input->detachWithIME();
}

bool TextBox::isFirstResponder() const
{
    return input->isAttachedWithIME();
}

void TextBox::setContentSize(const Size& value)
{
    // The base size is set first, so the rebuild measures the new size.
    Node::setContentSize(value);
    rebuildBackground();
}

void TextBox::visit(Renderer& renderer, const AffineTransform& parentToTarget, double parentOpacity,
                    const Color& parentColor)
{
    if (!isVisible()) {
        return;
    }
    // Placing the text on every visit keeps it in step with edits, size and focus without callers
    // asking for a layout.
    placeText();
    // The clip is the box's own rectangle, carried to the target by this node's transform followed
    // by the parent's.
    renderer.pushClip(Rect{Point{}, getContentSize()}, nodeToParentTransform().then(parentToTarget));
    Node::visit(renderer, parentToTarget, parentOpacity, parentColor);
    renderer.popClip();
}

void TextBox::rebuildBackground(bool bordered, const Color& borderColor, const std::optional<Color>& fillColor)
{
    // The old sprites are removed first, so repeated rebuilds never stack boxes.
    if (border) {
        border->removeFromParent();
        border.reset();
    }
    if (fill) {
        fill->removeFromParent();
        fill.reset();
    }
    const Size size = getContentSize();
    // An empty size leaves no border or fill at all.
    if (size.isEmpty()) {
        return;
    }
    const double radius = bordered ? kCornerRadius : 0.0;
    if (bordered) {
        border = WidgetShapes::roundedRectSprite(size, radius, borderColor);
        addChild(border, 0);
    }
    if (fillColor) {
        const double inset = bordered ? kBorderWidth : 0.0;
        const Size inner{std::max(1.0, size.width - 2.0 * inset), std::max(1.0, size.height - 2.0 * inset)};
        // For a 200×40 bordered box the fill is 197×37 at (1.5, 1.5) with radius 6.5; the 1-point
        // floors keep a tiny box from having a zero or negative size.
        fill = WidgetShapes::roundedRectSprite(inner, std::max(0.0, radius - inset), fillColor->withAlpha(1.0));
        // The fill is drawn opaque, and the colour's alpha becomes the sprite's opacity instead.
        fill->setOpacity(fillColor->a);
        fill->setPosition(Point{inset, inset});
        addChild(fill, 1);
    }
}

} // namespace quorvane
