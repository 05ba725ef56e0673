/*
 * create makes the field, wires the text node, then sets the placeholder and the size; the wiring
 * must come first because the placeholder lives on that node. Each typed edit reaches
 * acceptsChange through the node's change filter: TextInputRules first, then the screen's
 * shouldChange handler. A touch is claimed when it begins and gives the keyboard focus only if it
 * ends inside the field. Each visit, placeText scrolls the text left just enough to keep its end
 * and the caret in view.
 */
#include "platform/app/TextField.h"

#include <algorithm>
#include <optional>

#include "platform/app/TextInputRules.h"
#include "platform/app/WidgetStyle.h"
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

TextField::TextField()
    : TextBox("field", kDefaultFontSize * WidgetStyle::viewScale(), kDefaultMaxCharacters, false, Color::white())
{
    setUserInteractionEnabled(true);
}

void TextField::attachInput()
{
    attachTextNode();
    input->setPlaceholderColor(WidgetStyle::kPlaceholderColor);
    // The callbacks hold only a weak reference, so the text node does not keep the field alive;
    // once the field is gone, every change is refused.
    const std::weak_ptr<TextField> weak = weakAs<TextField>();
    input->setChangeFilter([weak](const std::string& current, const std::string& proposed) {
        const auto field = weak.lock();
        return field && field->acceptsChange(current, proposed);
    });
    input->setReturnHandler([weak](TextFieldNode&) {
        if (const auto field = weak.lock(); field && field->shouldReturn) {
            // A copy of the handler is called, so the handler can replace itself while it runs.
            const auto call = field->shouldReturn;
            call(*field);
        }
    });
    caret = LayerColor::create(WidgetStyle::kTextColor, Size{kCaretWidth, fontSize * kCaretHeightFactor});
    caret->setVisible(false);
    addChild(caret, 3);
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

void TextField::setBorderStyle(BorderStyle value)
{
    borderStyle = value;
    rebuildBackground();
}

bool TextField::becomeFirstResponder()
{
    return input->attachWithIME();
}

bool TextField::touchBegan(Touch&, const TouchEvent&)
{
    // Every touch is claimed; whether it counts as a tap is decided when it ends.
    return true;
}

void TextField::touchEnded(Touch& touch, const TouchEvent&)
{
    // A touch that slides off the field before lifting takes no focus.
    if (hitTestWithWorldPos(touch.getLocation())) {
        becomeFirstResponder();
    }
}

bool TextField::acceptsChange(const std::string& current, const std::string& proposed)
{
    if (!acceptsText(proposed)) {
        return false;
    }
    if (!shouldChange) {
        return true;
    }
    // `keep` keeps the field alive, and the copy keeps the handler alive, even if the handler
    // drops the field or replaces itself.
    const auto keep = sharedAs<TextField>();
    const auto call = shouldChange;
    // From "ab" to "abc" the replacement is "c"; from "ab" to "a" it is empty.
    return call(*this, TextInputRules::replacementText(current, proposed), proposed);
}

void TextField::rebuildBackground()
{
    const std::optional<Color> fillColor =
        backgroundColor.a > 0.0 ? std::optional<Color>(backgroundColor) : std::nullopt;
    TextBox::rebuildBackground(borderStyle == BorderStyle::RoundedRect, WidgetStyle::kBorderColor, fillColor);
}

void TextField::placeText()
{
    const Size size = getContentSize();
    // The label shows the placeholder while the text is empty.
    const Size label = input->getLabel()->getContentSize();
    // While the text is empty the label is showing the placeholder, so its width is counted as 0
    // and the caret sits at the inset.
    const double textWidth = getText().empty() ? 0.0 : label.width;
    const double room = size.width - 2.0 * kTextInset - kCaretWidth;
    // For a field 200 wide, room is 200 − 20 − 2 = 178. A 250-wide text shifts by 72, so x = −62,
    // the text ends at 188 and the caret sits at 189.
    const double shift = std::max(0.0, textWidth - room);
    const double x = kTextInset - shift;
    input->setPosition(Point{x, (size.height - label.height) / 2.0});
    caret->setVisible(isFirstResponder());
    caret->setPosition(Point{x + textWidth + 1.0, (size.height - caret->getContentSize().height) / 2.0});
}

} // namespace quorvane
