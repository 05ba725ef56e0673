#include "platform/app/TextView.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/app/TextInputRules.h"
#include "platform/app/TextLayout.h"
#include "platform/app/WidgetShapes.h"
#include "platform/app/WidgetStyle.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Touch.h"

namespace quorvane {
std::shared_ptr<TextView> TextView::create(const Size& size, const std::string& text)
{
    auto view = std::make_shared<TextView>();
    view->attachInput();
    view->setContentSize(size);
    view->setText(text);
    return view;
}

TextView::TextView() : fontSize(kDefaultFontSize * WidgetStyle::viewScale())
{
    setAnchorPoint(Point{0.0, 0.0});
}

void TextView::attachInput()
{
    input = TextFieldNode::create("", WidgetStyle::kFont, fontSize);
    input->setAnchorPoint(Point{0.0, 0.0});
    input->setUserInteractionEnabled(false);
    input->setTextColor(WidgetStyle::kTextColor);
    input->getLabel()->setHorizontalAlignment(alignment);
    const std::weak_ptr<TextView> weak = weakAs<TextView>();
    input->setChangeFilter([weak](const std::string&, const std::string& proposed) {
        const auto view = weak.lock();
        return view && view->editable && TextInputRules::accepts(proposed, view->maxLength, true);
    });
    input->setReturnHandler([weak](TextFieldNode&) {
        if (const auto view = weak.lock()) {
            view->insertLineBreak();
        }
    });
    addChild(input, 2);
    underline = LayerColor::create(WidgetStyle::kTextColor, Size{1.0, 1.0});
    underline->setVisible(false);
    addChild(underline, 3);
}

const std::string& TextView::getText() const
{
    return input->getString();
}

bool TextView::setText(const std::string& text)
{
    if (!TextInputRules::accepts(text, maxLength, true)) {
        spdlog::warn("A text view refused a text of {} bytes: not valid for the view", text.size());
        return false;
    }
    input->setString(text);
    return true;
}

void TextView::setFont(const std::string& fontName, double size)
{
    fontSize = size;
    input->getLabel()->setFontName(fontName);
    input->getLabel()->setFontSize(size);
    laidOutText.reset();
}

void TextView::setTextColor(const Color& value)
{
    input->setTextColor(value);
    underline->setColor(value);
}

void TextView::setBackgroundColor(const Color& value)
{
    backgroundColor = value;
    rebuildBackground();
}

void TextView::setTextAlignment(TextAlignment value)
{
    alignment = value;
    input->getLabel()->setHorizontalAlignment(value);
}

void TextView::setUnderlined(bool value)
{
    underlined = value;
}

void TextView::setEditable(bool value)
{
    editable = value;
    if (!editable) {
        resignFirstResponder();
    }
    rebuildBackground();
}

void TextView::setMaxLength(std::size_t characters)
{
    maxLength = std::max<std::size_t>(1, characters);
}

bool TextView::becomeFirstResponder()
{
    return editable && input->attachWithIME();
}

void TextView::resignFirstResponder()
{
    input->detachWithIME();
}

bool TextView::isFirstResponder() const
{
    return input->isAttachedWithIME();
}

void TextView::setContentSize(const Size& value)
{
    Node::setContentSize(value);
    laidOutText.reset();
    rebuildBackground();
}

bool TextView::touchBegan(Touch&, const TouchEvent&)
{
    return editable || tapHandler != nullptr;
}

void TextView::touchEnded(Touch& touch, const TouchEvent&)
{
    if (!hitTestWithWorldPos(touch.getLocation())) {
        return;
    }
    if (editable) {
        becomeFirstResponder();
    } else if (tapHandler) {
        const auto keep = sharedAs<TextView>();
        const auto call = tapHandler;
        call(*this);
    }
}

void TextView::visit(Renderer& renderer, const AffineTransform& parentToTarget, double parentOpacity,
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

void TextView::insertLineBreak()
{
    if (!editable) {
        return;
    }
    const std::string proposed = getText() + "\n";
    if (TextInputRules::accepts(proposed, maxLength, true)) {
        input->setString(proposed);
    }
}

void TextView::rebuildBackground()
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
    const double inset = editable ? kBorderWidth : 0.0;
    if (editable) {
        border = WidgetShapes::roundedRectSprite(size, kCornerRadius);
        addChild(border, 0);
    }
    if (backgroundColor.a > 0.0 || editable) {
        const Color colour = backgroundColor.a > 0.0 ? backgroundColor : Color::white();
        const Size inner{std::max(1.0, size.width - 2.0 * inset), std::max(1.0, size.height - 2.0 * inset)};
        fill = WidgetShapes::roundedRectSprite(inner, editable ? kCornerRadius - inset : 0.0, colour.withAlpha(1.0));
        fill->setOpacity(colour.a);
        fill->setPosition(Point{inset, inset});
        addChild(fill, 1);
    }
}

void TextView::placeText()
{
    const Size size = getContentSize();
    if (laidOutText != getText()) {
        TextLayout::wrapWithin(*input->getLabel(), std::max(1.0, size.width - 2.0 * kTextInset));
        laidOutText = getText();
    }
    const Size text = getText().empty() ? Size{} : input->getLabel()->getContentSize();
    double x = kTextInset;
    if (alignment == TextAlignment::Center) {
        x = (size.width - text.width) / 2.0;
    } else if (alignment == TextAlignment::Right) {
        x = size.width - kTextInset - text.width;
    }
    const double top = size.height - kTextInset;
    input->setPosition(Point{x, top - text.height});
    if (border) {
        border->setColor(isFirstResponder() ? WidgetStyle::kAccentColor : WidgetStyle::kBorderColor);
    }
    underline->setVisible(underlined && text.width > 0.0);
    const double thickness = std::max(1.0, fontSize * kUnderlineFraction);
    underline->setContentSize(Size{text.width, thickness});
    underline->setPosition(Point{x, top - text.height - thickness});
}

} // namespace quorvane
