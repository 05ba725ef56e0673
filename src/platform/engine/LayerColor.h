#pragma once
// A layer that fills its area with one colour: the base of the screen layers
// and of dimming overlays. The colour's alpha becomes the node's opacity.
#include <memory>

#include "platform/engine/Layer.h"

namespace quorvane {

class LayerColor : public Layer {
public:
    static std::shared_ptr<LayerColor> create();
    // Covers the view with the colour.
    static std::shared_ptr<LayerColor> create(const Color& color);
    static std::shared_ptr<LayerColor> create(const Color& color, const Size& size);
    LayerColor();
    explicit LayerColor(const Color& color);

    void draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
              const Color& displayedColor) override;
};

} // namespace quorvane
