#include "platform/app/TextField.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/app/TextInputRules.h"
#include "platform/app/WidgetShapes.h"
#include "platform/app/WidgetStyle.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Touch.h"

namespace quorvane {

std::shared_ptr<TextField> TextField::create(const Size& size, const std::string& placeholder)
{
    auto field = std::make_shared<TextField>();
    field->attachInput();
    field->setPlaceholder(placeholder);
    field->setContentSize(size);
    return field;
}

TextField::TextField() : fontSize(kDefaultFontSize * WidgetStyle::viewScale())
{
    setAnchorPoint(Point{0.0, 0.0});
    setUserInteractionEnabled(true);
}

void TextField::attachInput()
{
    input = TextFieldNode::create("", WidgetStyle::kFont, fontSize);
    input->setAnchorPoint(Point{0.0, 0.0});
    // Touches are the box's, so a tap anywhere in it takes the focus.
    input->setUserInteractionEnabled(false);
    input->setTextColor(WidgetStyle::kTextColor);
    input->setPlaceholderColor(WidgetStyle::kPlaceholderColor);
    const std::weak_ptr<TextField> weak = weakAs<TextField>();
    input->setChangeFilter([weak](const std::string& current, const std::string& proposed) {
        const auto field = weak.lock();
        return field && field->acceptsChange(current, proposed);
    });
    input->setReturnHandler([weak](TextFieldNode&) {
        if (const auto field = weak.lock(); field && field->shouldReturn) {
            const auto call = field->shouldReturn;
            call(*field);
        }
    });
    addChild(input, 2);
    caret = LayerColor::create(WidgetStyle::kTextColor, Size{kCaretWidth, fontSize * kCaretHeightFactor});
    caret->setVisible(false);
    addChild(caret, 3);
}

const std::string& TextField::getText() const
{
    return input->getString();
}

bool TextField::setText(const std::string& text)
{
    if (!TextInputRules::accepts(text, maxLength, false)) {
        spdlog::warn("A text field refused a text of {} bytes: not valid for the field", text.size());
        return false;
    }
    input->setString(text);
    return true;
}

const std::string& TextField::getPlaceholder() const
{
    return input->getPlaceholder();
}

void TextField::setPlaceholder(const std::string& text)
{
    input->setPlaceholder(text);
}

void TextField::setFont(const std::string& fontName, double size)
{
    fontSize = size;
    input->getLabel()->setFontName(fontName);
    input->getLabel()->setFontSize(size);
    // The node takes its size from the label when its text is set.
    input->setString(input->getString());
    caret->setContentSize(Size{kCaretWidth, size * kCaretHeightFactor});
}

void TextField::setTextColor(const Color& value)
{
    input->setTextColor(value);
    caret->setColor(value);
}

void TextField::setPlaceholderColor(const Color& value)
{
    input->setPlaceholderColor(value);
}

void TextField::setBackgroundColor(const Color& value)
{
    backgroundColor = value;
    rebuildBackground();
}

void TextField::setBorderStyle(BorderStyle value)
{
    borderStyle = value;
    rebuildBackground();
}

void TextField::setMaxLength(std::size_t characters)
{
    maxLength = std::max<std::size_t>(1, characters);
}

bool TextField::becomeFirstResponder()
{
    return input->attachWithIME();
}

void TextField::resignFirstResponder()
{
    input->detachWithIME();
}

bool TextField::isFirstResponder() const
{
    return input->isAttachedWithIME();
}

void TextField::setContentSize(const Size& value)
{
    Node::setContentSize(value);
    rebuildBackground();
}

bool TextField::touchBegan(Touch&, const TouchEvent&)
{
    return true;
}

void TextField::touchEnded(Touch& touch, const TouchEvent&)
{
    if (hitTestWithWorldPos(touch.getLocation())) {
        becomeFirstResponder();
    }
}

void TextField::visit(Renderer& renderer, const AffineTransform& parentToTarget, double parentOpacity,
                      const Color& parentColor)
{
    if (!isVisible()) {
        return;
    }
    placeText();
    renderer.pushClip(Rect{Point{}, getContentSize()}, nodeToParentTransform().then(parentToTarget));
    Node::visit(renderer, parentToTarget, parentOpacity, parentColor);
    renderer.popClip();
}

bool TextField::acceptsChange(const std::string& current, const std::string& proposed)
{
    if (!TextInputRules::accepts(proposed, maxLength, false)) {
        return false;
    }
    if (!shouldChange) {
        return true;
    }
    const auto keep = sharedAs<TextField>();
    const auto call = shouldChange;
    return call(*this, TextInputRules::replacementText(current, proposed), proposed);
}

void TextField::rebuildBackground()
{
    if (border) {
        border->removeFromParent();
        border.reset();
    }
    if (fill) {
        fill->removeFromParent();
        fill.reset();
    }
    const Size size = getContentSize();
    if (size.isEmpty()) {
        return;
    }
    const bool rounded = borderStyle == BorderStyle::RoundedRect;
    const double radius = rounded ? kCornerRadius : 0.0;
    if (rounded) {
        border = WidgetShapes::roundedRectSprite(size, radius, WidgetStyle::kBorderColor);
        addChild(border, 0);
    }
    if (backgroundColor.a > 0.0) {
        const double inset = rounded ? kBorderWidth : 0.0;
        const Size inner{std::max(1.0, size.width - 2.0 * inset), std::max(1.0, size.height - 2.0 * inset)};
        fill = WidgetShapes::roundedRectSprite(inner, std::max(0.0, radius - inset), backgroundColor.withAlpha(1.0));
        fill->setOpacity(backgroundColor.a);
        fill->setPosition(Point{inset, inset});
        addChild(fill, 1);
    }
}

void TextField::placeText()
{
    const Size size = getContentSize();
    // The label shows the placeholder while the text is empty.
    const Size label = input->getLabel()->getContentSize();
    const double textWidth = getText().empty() ? 0.0 : label.width;
    const double room = size.width - 2.0 * kTextInset - kCaretWidth;
    const double shift = std::max(0.0, textWidth - room);
    const double x = kTextInset - shift;
    input->setPosition(Point{x, (size.height - label.height) / 2.0});
    caret->setVisible(isFirstResponder());
    caret->setPosition(Point{x + textWidth + 1.0, (size.height - caret->getContentSize().height) / 2.0});
}

} // namespace quorvane
