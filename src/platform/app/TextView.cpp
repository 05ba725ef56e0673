/*
 * create wires the text node, sets the size, then sets the text through the same rules as typing;
 * text that breaks them is refused and logged, and the view starts empty. Typed changes pass only
 * while the view is editable, and the return key appends a line feed. placeText re-chooses the
 * wrapping only when laidOutText differs from the text; a change of font or size clears
 * laidOutText to force this. It then places the text from the top, tints the border by focus and
 * sizes the underline.
 */
#include "platform/app/TextView.h"

#include <algorithm>
#include <optional>

#include "platform/app/TextLayout.h"
#include "platform/app/WidgetStyle.h"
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

TextView::TextView()
    : TextBox("view", kDefaultFontSize * WidgetStyle::viewScale(), kDefaultMaxCharacters, true, Color::clear())
{}

void TextView::attachInput()
{
    attachTextNode();
    input->getLabel()->setHorizontalAlignment(alignment);
    const std::weak_ptr<TextView> weak = weakAs<TextView>();
    input->setChangeFilter([weak](const std::string&, const std::string& proposed) {
        const auto view = weak.lock();
        // A view that is not editable refuses every typed change, but setText from the program
        // still works because it bypasses this filter.
        return view && view->editable && view->acceptsText(proposed);
    });
    input->setReturnHandler([weak](TextFieldNode&) {
        if (const auto view = weak.lock()) {
            // The line feed is always added at the end of the text.
            view->insertLineBreak();
        }
    });
    underline = LayerColor::create(WidgetStyle::kTextColor, Size{1.0, 1.0});
    underline->setVisible(false);
    addChild(underline, 3);
}

void TextView::setFont(const std::string& fontName, double size)
{
    fontSize = size;
    input->getLabel()->setFontName(fontName);
    input->getLabel()->setFontSize(size);
    // Clearing laidOutText makes the next visit wrap again with the new font.
    laidOutText.reset();
}

void TextView::setTextColor(const Color& value)
{
    input->setTextColor(value);
    underline->setColor(value);
}

const Color& TextView::getTextColor() const
{
    return input->getTextColor();
}

void TextView::setTextAlignment(TextAlignment value)
{
    alignment = value;
    // The alignment is stored too, because placeText reads it to position the label.
    input->getLabel()->setHorizontalAlignment(value);
}

void TextView::setUnderlined(bool value)
{
    // No rebuild is needed; placeText reads the flag on every visit.
    underlined = value;
}

void TextView::setEditable(bool value)
{
    editable = value;
    if (!editable) {
        // Losing editability also drops the focus, and the rebuild removes the border and the
        // white fill.
        resignFirstResponder();
    }
    rebuildBackground();
}

bool TextView::becomeFirstResponder()
{
    return editable && input->attachWithIME();
}

void TextView::setContentSize(const Size& value)
{
    laidOutText.reset();
    TextBox::setContentSize(value);
}

bool TextView::touchBegan(Touch&, const TouchEvent&)
{
    // A caption with no tap handler does not claim the touch, so it reaches what lies beneath.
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
        // The view and the handler stay alive through the call, even if the handler removes the
        // view or replaces itself.
        const auto keep = sharedAs<TextView>();
        const auto call = tapHandler;
        call(*this);
    }
}

void TextView::insertLineBreak()
{
    if (!editable) {
        return;
    }
    const std::string proposed = getText() + "\n";
    // The line feed counts toward the length limit; at the limit it is dropped without a log.
    if (acceptsText(proposed)) {
        input->setString(proposed);
    }
}

void TextView::rebuildBackground()
{
    std::optional<Color> fillColor;
    if (backgroundColor.a > 0.0) {
        fillColor = backgroundColor;
    } else if (editable) {
        // An editable view with a clear background still gets a white fill to type on.
        fillColor = Color::white();
    }
    // The border is tinted by focus when the text is placed.
    TextBox::rebuildBackground(editable, Color::white(), fillColor);
}

void TextView::placeText()
{
    const Size size = getContentSize();
    // An empty optional never equals a string, so the first visit after a reset always wraps.
    if (laidOutText != getText()) {
        TextLayout::wrapWithin(*input->getLabel(), std::max(1.0, size.width - 2.0 * kTextInset));
        laidOutText = getText();
    }
    // Empty text counts as zero size, so the label's bottom sits at the top inset and the
    // underline hides.
    const Size text = getText().empty() ? Size{} : input->getLabel()->getContentSize();
    double x = kTextInset;
    if (alignment == TextAlignment::Center) {
        // For a view 300 wide and a text 100 wide, x = 100.
        x = (size.width - text.width) / 2.0;
    } else if (alignment == TextAlignment::Right) {
        x = size.width - kTextInset - text.width;
    }
    const double top = size.height - kTextInset;
    // The label's bottom is placed text.height below the top inset, so the first line starts 8
    // points below the top edge.
    input->setPosition(Point{x, top - text.height});
    if (border) {
        border->setColor(isFirstResponder() ? WidgetStyle::kAccentColor : WidgetStyle::kBorderColor);
    }
    underline->setVisible(underlined && text.width > 0.0);
    // At font size 28 the line is 2 thick; at 14 or below it is clamped to 1.
    const double thickness = std::max(1.0, fontSize * kUnderlineFraction);
    underline->setContentSize(Size{text.width, thickness});
    // The underline sits just under the label's bottom edge, which is under its last line.
    underline->setPosition(Point{x, top - text.height - thickness});
}

} // namespace quorvane
