/*
 * Builds a label-based menu item. It scales the label by kSelectedScale while selected. It swaps
 * the label's colour for disabledColor while disabled and remembers the previous colour to restore
 * later.
 */
#include "platform/engine/MenuItemLabel.h"

namespace quorvane {

std::shared_ptr<MenuItemLabel> MenuItemLabel::create(std::shared_ptr<Label> label, Callback callback)
{
    auto item = std::make_shared<MenuItemLabel>();
    item->setCallback(std::move(callback));
    // A null label is replaced by an empty one. The item's size is taken from the label once,
    // here, and is not updated later.
    item->label = label ? std::move(label) : Label::create("", "", 12);
    item->enabledColor = item->label->getColor();
    const Size size = item->label->getContentSize();
    item->setContentSize(size);
    item->label->setAnchorPoint(Point{0.5, 0.5});
    item->label->setPosition(Point{size.width / 2.0, size.height / 2.0});
    item->addChild(item->label);
    return item;
}

void MenuItemLabel::setEnabled(bool value)
{
    // Colours change only on a real transition. Disabling saves the current colour so that
    // enabling restores it; a colour set on the label while it is disabled is overwritten on
    // enable.
    if (value != isEnabled()) {
        if (value) {
            label->setColor(enabledColor);
        } else {
            enabledColor = label->getColor();
            label->setColor(disabledColor);
        }
    }
    MenuItem::setEnabled(value);
}

void MenuItemLabel::select()
{
    MenuItem::select();
    // The label grows around its centred anchor while the item keeps its size, so the hit area
    // stays the same.
    label->setScale(kSelectedScale);
}

void MenuItemLabel::unselect()
{
    MenuItem::unselect();
    label->setScale(1.0);
}

} // namespace quorvane
