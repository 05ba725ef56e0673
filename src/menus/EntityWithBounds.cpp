/*
 * Makes planet records and stores where each picture stood and the box it covered when it was
 * placed.
 */
#include "menus/EntityWithBounds.h"

#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"

namespace quorvane {

std::shared_ptr<EntityWithBounds> EntityWithBounds::create(std::any data)
{
    auto entity = std::make_shared<EntityWithBounds>();
    entity->setData(std::move(data));
    return entity;
}

void EntityWithBounds::initializePosition(const Point& point, std::shared_ptr<Sprite> entitySprite)
{
    position = point;
    sprite = std::move(entitySprite);
    // With no sprite, the record gets a default-constructed, empty box.
    rect = sprite ? sprite->getBoundingBox() : Rect{};
}

} // namespace quorvane
