#pragma once
// A layer filled with a gradient from a start colour to an end colour along
// a direction vector (default: top to bottom), each colour with its own
// opacity, times the node's opacity. The gradient is rasterised once into a
// texture of the layer's size (again only when a colour, the vector or the
// size changes) and blitted, which a software renderer does far quicker than
// it fills shaded triangles.
#include <memory>

#include "platform/engine/LayerColor.h"
#include "platform/engine/Texture2D.h"

namespace quorvane {

class LayerGradient : public LayerColor {
public:
    static std::shared_ptr<LayerGradient> create(const Color& start, const Color& end);
    // `vector` points from the start colour to the end colour.
    static std::shared_ptr<LayerGradient> create(const Color& start, const Color& end, const Point& vector);

    const Color& getStartColor() const { return startColor; }
    void setStartColor(const Color& color);
    const Color& getEndColor() const { return endColor; }
    void setEndColor(const Color& color);
    const Point& getVector() const { return vector; }
    void setVector(const Point& value);

    void draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
              const Color& displayedColor) override;

private:
    // The colours at the corners: bottom left, bottom right, top left, top right.
    void cornerColors(Color (&colors)[4]) const;
    // The gradient as a texture of the current size (made when missing or stale).
    const std::shared_ptr<Texture2D>& gradientTexture();

    Color startColor = Color::black();
    Color endColor = Color::black();
    Point vector{0.0, -1.0};
    std::shared_ptr<Texture2D> texture;
    Size textureSize;
};

} // namespace quorvane
