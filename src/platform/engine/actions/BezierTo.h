#pragma once
// Moves a node along a cubic Bezier curve given in absolute positions.
#include <memory>

#include "platform/engine/actions/BezierBy.h"

namespace quorvane {

class BezierTo : public BezierBy {
public:
    static std::shared_ptr<BezierTo> create(double seconds, const Point& control1, const Point& control2,
                                            const Point& end);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;

private:
    BezierTo(double seconds, const Point& c1, const Point& c2, const Point& e)
        : BezierBy(seconds, c1, c2, e), absolute1(c1), absolute2(c2), absoluteEnd(e)
    {}

    Point absolute1;
    Point absolute2;
    Point absoluteEnd;
};

} // namespace quorvane
