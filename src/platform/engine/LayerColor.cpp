/*
 * Fills the node's content rectangle with its displayed colour and opacity, giving all four
 * corners the same colour.
 */
#include "platform/engine/LayerColor.h"

#include "platform/engine/Renderer.h"

namespace quorvane {

std::shared_ptr<LayerColor> LayerColor::create()
{
    return std::make_shared<LayerColor>();
}

std::shared_ptr<LayerColor> LayerColor::create(const Color& color)
{
    return std::make_shared<LayerColor>(color);
}

std::shared_ptr<LayerColor> LayerColor::create(const Color& color, const Size& size)
{
    // The given size replaces the one the Layer constructor took from the window.
    auto layer = std::make_shared<LayerColor>(color);
    layer->setContentSize(size);
    return layer;
}

// A plain colour layer is clear until given a colour.
LayerColor::LayerColor() : LayerColor(Color::clear())
{}

LayerColor::LayerColor(const Color& color)
{
    // The colour's alpha becomes the node opacity, which draw then applies through withAlpha.
    setColor(color);
    setOpacity(color.a);
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
                      const Color& displayedColor)
{
    const Color fill = displayedColor.withAlpha(displayedOpacity);
    const Color corners[4] = {fill, fill, fill, fill};
    renderer.drawColorRect(Rect{Point{}, getContentSize()}, nodeToTarget, corners);
}

} // namespace quorvane
