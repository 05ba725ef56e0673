/*
 * Declares the absolute-scale action and gives subclasses a protected constructor, setEnd and
 * start getters, so they can choose the end scale once the start is known.
 */
#pragma once
// Scales a node to a scale (both axes, or each its own).
#include <memory>

#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

class ScaleTo : public ActionInterval {
public:
    static std::shared_ptr<ScaleTo> create(double seconds, double scale);
    static std::shared_ptr<ScaleTo> create(double seconds, double scaleX, double scaleY);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void update(double t) override;

protected:
    ScaleTo(double seconds, double sx, double sy) : ActionInterval(seconds), endX(sx), endY(sy) {}
    void setEnd(double sx, double sy)
    {
        endX = sx;
        endY = sy;
    }
    double getStartX() const { return startX; }
    double getStartY() const { return startY; }

private:
    double endX;
    double endY;
    // Both start scales default to 1 and stay there until startWithTarget reads a node.
    double startX = 1.0;
    double startY = 1.0;
};

} // namespace quorvane
