#pragma once
// Moves a node along a cubic Bezier curve given relative to its start
// (two control points and the end point). Stacks with other moves.
#include <memory>

#include "platform/engine/Point.h"
#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

class BezierBy : public ActionInterval {
public:
    static std::shared_ptr<BezierBy> create(double seconds, const Point& control1, const Point& control2,
                                            const Point& end);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void update(double t) override;

protected:
    BezierBy(double seconds, const Point& c1, const Point& c2, const Point& e)
        : ActionInterval(seconds), control1(c1), control2(c2), end(e)
    {}
    void setPoints(const Point& c1, const Point& c2, const Point& e)
    {
        control1 = c1;
        control2 = c2;
        end = e;
    }

private:
    Point control1;
    Point control2;
    Point end;
    Point startPosition;
    Point previousPosition;
};

} // namespace quorvane
