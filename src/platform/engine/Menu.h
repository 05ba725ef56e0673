#pragma once
// A layer of menu items that takes touches for them: the item under a
// finger is selected, follows the finger from item to item, and is
// activated when the finger is lifted on it.
#include <memory>
#include <vector>

#include "platform/engine/Layer.h"
#include "platform/engine/MenuItem.h"

namespace quorvane {

class Menu : public Layer {
public:
    static std::shared_ptr<Menu> create(const std::vector<std::shared_ptr<MenuItem>>& items);
    Menu();

    bool isEnabled() const { return enabled; }
    void setEnabled(bool value) { enabled = value; }
    // Lines the items up centred on the menu's origin, with `padding` points between them.
    void alignItemsVertically(double padding = 5.0);
    void alignItemsHorizontally(double padding = 5.0);

    // A menu is hit where one of its enabled items is.
    bool hitTestWithWorldPos(const Point& worldPoint) const override;
    bool touchBegan(Touch& touch, const TouchEvent& event) override;
    void touchMoved(Touch& touch, const TouchEvent& event) override;
    void touchEnded(Touch& touch, const TouchEvent& event) override;
    void touchCancelled(Touch& touch, const TouchEvent& event) override;
    void onExit() override;

private:
    std::shared_ptr<MenuItem> itemAt(const Point& worldPoint) const;

    std::shared_ptr<MenuItem> selectedItem;
    bool enabled = true;
};

} // namespace quorvane
