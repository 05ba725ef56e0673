#include "platform/engine/MenuItem.h"

namespace quorvane {

std::shared_ptr<MenuItem> MenuItem::create(Callback callback)
{
    auto item = std::make_shared<MenuItem>();
    item->setCallback(std::move(callback));
    return item;
}

MenuItem::MenuItem()
{
    setAnchorPoint(Point{0.5, 0.5});
}

void MenuItem::activate()
{
    if (enabled && callback) {
        // The callback may release the item (a screen leaving): keep it alive.
        const auto keep = sharedAs<MenuItem>();
        const auto call = callback;
        notePressed();
        call(*this);
    }
}

} // namespace quorvane
