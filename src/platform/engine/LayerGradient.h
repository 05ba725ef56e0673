#pragma once
// A layer filled with a gradient from a start colour to an end colour along
// a direction vector (default: top to bottom), each colour with its own
// opacity, times the node's opacity.
#include <memory>

#include "platform/engine/LayerColor.h"

namespace quorvane {

class LayerGradient : public LayerColor {
public:
    static std::shared_ptr<LayerGradient> create(const Color& start, const Color& end);
    // `vector` points from the start colour to the end colour.
    static std::shared_ptr<LayerGradient> create(const Color& start, const Color& end, const Point& vector);

    const Color& getStartColor() const { return startColor; }
    void setStartColor(const Color& color) { startColor = color; }
    const Color& getEndColor() const { return endColor; }
    void setEndColor(const Color& color) { endColor = color; }
    const Point& getVector() const { return vector; }
    void setVector(const Point& value) { vector = value; }

    void draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
              const Color& displayedColor) override;

private:
    Color startColor = Color::black();
    Color endColor = Color::black();
    Point vector{0.0, -1.0};
};

} // namespace quorvane
