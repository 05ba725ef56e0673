#pragma once
// What moving powers need of a character: where it stands, whether it can
// move, where it was placed, and the scale and display context it was sized
// for. Positions are points in the root node's parent.
#include "platform/engine/Point.h"

namespace quorvane {

class Move {
public:
    virtual ~Move() = default;

    virtual Point getPosition() const = 0;
    // The point used for grid lookups.
    virtual Point getGroundPosition() const = 0;
    virtual bool canMove() const = 0;
    virtual Point convertToCenterPointFromGroundLevel(const Point& point) const = 0;
    // Places the character and remembers the point as its origin.
    virtual void setPosition(const Point& point) = 0;
    virtual void adjustScaleFor(int characterContext) = 0;
    virtual Point originPosition() const = 0;
    virtual void setOriginPosition(const Point& point) = 0;
    virtual float originalScale() const = 0;
    virtual void setOriginalScale(float scale) = 0;
    virtual int context() const = 0;
    virtual void setContext(int characterContext) = 0;
};

} // namespace quorvane
