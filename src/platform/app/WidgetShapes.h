#pragma once
// Pictures of the simple shapes the widgets are drawn with (rounded boxes,
// pills, dots), made at run time at the view's content scale with smooth
// edges. Widgets tint white shapes through the sprite colour, or bake a
// colour in where a button needs one picture per state. Each picture is made
// once and kept in the texture cache (under kTextureKeyPrefix), so a box shown
// again is not drawn pixel by pixel again.
#include <memory>

#include "platform/engine/Color.h"
#include "platform/engine/Size.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/Texture2D.h"

namespace quorvane {

class WidgetShapes {
public:
    // Shapes are never made larger than this many points on a side.
    static constexpr double kMaxSide = 4096.0;
    // Texture cache keys of the shapes start with this.
    static constexpr const char* kTextureKeyPrefix = "widget-shape:rounded-rect-";

    // A box of `size` points with corners of `radius` points (limited to
    // half the shorter side), filled with `fill`.
    static std::shared_ptr<Texture2D> roundedRect(const Size& size, double radius, const Color& fill = Color::white());
    // The same as a sprite anchored at its bottom-left corner.
    static std::shared_ptr<Sprite> roundedRectSprite(const Size& size, double radius,
                                                     const Color& fill = Color::white());
    // The same as a frame, for button backgrounds.
    static std::shared_ptr<SpriteFrame> roundedRectFrame(const Size& size, double radius, const Color& fill);
};

} // namespace quorvane
