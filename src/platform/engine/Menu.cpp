/*
 * Lays out a menu's items and routes touches to them. Only one item is held in selectedItem at a
 * time. touchBegan picks the topmost enabled, visible item under the finger, and touchMoved moves
 * the highlight as the finger crosses items. touchEnded unselects and then activates whatever is
 * still selected. touchCancelled and onExit drop the selection without activating anything.
 */
#include "platform/engine/Menu.h"

#include "platform/engine/Touch.h"

namespace quorvane {

std::shared_ptr<Menu> Menu::create(const std::vector<std::shared_ptr<MenuItem>>& items)
{
    auto menu = std::make_shared<Menu>();
    for (const auto& item : items) {
        menu->addChild(item);
    }
    return menu;
}

Menu::Menu()
{
    setUserInteractionEnabled(true);
}

void Menu::alignItemsVertically(double padding)
{
    // The total starts at minus one padding so that n items count only n-1 gaps. Heights and
    // widths use each child's scale.
    double height = -padding;
    for (const auto& child : getChildren()) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    // Items run from top to bottom in child order, and each position is the item's centre, which
    // matches the (0.5, 0.5) anchor MenuItem sets. For example, heights 40 and 20 with padding 5
    // give a total of 65, so the items are placed at y = 12.5 and y = -22.5.
    double y = height / 2.0;
    for (const auto& child : getChildren()) {
        const double h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Point{0.0, y - h / 2.0});
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(double padding)
{
    double width = -padding;
    for (const auto& child : getChildren()) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    // Items run from left to right, starting half the total width left of the origin.
    double x = -width / 2.0;
    for (const auto& child : getChildren()) {
        const double w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Point{x + w / 2.0, 0.0});
        x += w + padding;
    }
}

std::shared_ptr<MenuItem> Menu::itemAt(const Point& worldPoint) const
{
    const auto& children = getChildren();
    // Walks the children from last to first, so the item drawn on top wins where items overlap.
    // Children that are not MenuItems are skipped.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto item = std::dynamic_pointer_cast<MenuItem>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->hitTestWithWorldPos(worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::hitTestWithWorldPos(const Point& worldPoint) const
{
    // The menu's own content rectangle plays no part; only its items' hit areas count.
    return enabled && itemAt(worldPoint) != nullptr;
}

bool Menu::touchBegan(Touch& touch, const TouchEvent&)
{
    // A second finger is refused while an item is already held.
    if (!enabled || selectedItem) {
        return false;
    }
    selectedItem = itemAt(touch.getLocation());
    if (!selectedItem) {
        return false;
    }
    selectedItem->select();
    return true;
}

void Menu::touchMoved(Touch& touch, const TouchEvent&)
{
    // If the finger leaves every item, the selection becomes null, so lifting it there activates
    // nothing; sliding back onto an item selects it again.
    auto current = itemAt(touch.getLocation());
    if (current == selectedItem) {
        return;
    }
    if (selectedItem) {
        selectedItem->unselect();
    }
    selectedItem = current;
    if (selectedItem) {
        selectedItem->select();
    }
}

void Menu::touchEnded(Touch&, const TouchEvent&)
{
    // The selection is taken out before the callback runs, so a callback that touches the menu
    // again sees no selected item. The local copy keeps the item alive through activate().
    auto item = std::move(selectedItem);
    selectedItem.reset();
    if (item) {
        item->unselect();
        item->activate();
    }
}

void Menu::touchCancelled(Touch&, const TouchEvent&)
{
    if (selectedItem) {
        selectedItem->unselect();
        selectedItem.reset();
    }
}

void Menu::onExit()
{
    // Clears any highlight when the menu leaves the tree while a finger is still down.
    if (selectedItem) {
        selectedItem->unselect();
        selectedItem.reset();
    }
    Layer::onExit();
}

} // namespace quorvane
