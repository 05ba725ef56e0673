#pragma once
// A sprite drawn partly filled: as a bar growing from a midpoint along the
// axes of its change rate, or as a radial sweep clockwise from 12 o'clock.
// The percentage is kept within 0 to 100. Moved by ProgressTo/ProgressFromTo.
#include <memory>

#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"

namespace quorvane {

class ProgressBar : public Node {
public:
    enum class Type { Bar, Radial };

    static std::shared_ptr<ProgressBar> create(std::shared_ptr<Sprite> sprite);
    ProgressBar();

    std::shared_ptr<Sprite> getSprite() const { return sprite; }
    void setSprite(std::shared_ptr<Sprite> value);
    Type getType() const { return type; }
    void setType(Type value);
    double getPercentage() const { return percentage; }
    void setPercentage(double value);
    // Where the bar grows from (0..1 of the sprite); the centre of a radial sweep.
    const Point& getMidpoint() const { return midpoint; }
    void setMidpoint(const Point& value);
    // How much each axis grows with the percentage (0: always full, 1: grows).
    const Point& getBarChangeRate() const { return barChangeRate; }
    void setBarChangeRate(const Point& value);
    bool isReverseDirection() const { return reverseDirection; }
    void setReverseDirection(bool value);

    // The filled part of a bar, in fractions of the sprite (for tests and hit areas).
    Rect getFilledFraction() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
              const Color& displayedColor) override;

private:
    void drawRadial(Renderer& renderer, const AffineTransform& nodeToTarget, const Color& color);

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Radial;
    double percentage = 0.0;
    Point midpoint{0.5, 0.5};
    Point barChangeRate{1.0, 1.0};
    bool reverseDirection = false;
};

} // namespace quorvane
