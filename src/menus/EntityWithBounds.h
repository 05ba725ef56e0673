#pragma once
// What the world menu remembers of one planet's picture: where it stood and
// the box it covered when it was placed, so the planet's distance from the
// middle can be measured while the picture itself is being scaled. A plain
// record with public fields, owned by its planet.
#include <any>
#include <memory>

#include "platform/engine/Point.h"
#include "platform/engine/Rect.h"

namespace quorvane {

class Label;
class Sprite;

class EntityWithBounds {
public:
    // A new entity holding the data.
    static std::shared_ptr<EntityWithBounds> create(std::any data);

    // Stores both and copies the sprite's present bounding box into `rect`.
    void initializePosition(const Point& point, std::shared_ptr<Sprite> entitySprite);

    const std::any& getData() const { return data; }
    void setData(std::any value) { data = std::move(value); }

    Point position;
    std::shared_ptr<Sprite> sprite;
    Rect rect;
    std::shared_ptr<Label> label;
    float scale = 1.0f;

private:
    std::any data;
};

} // namespace quorvane
