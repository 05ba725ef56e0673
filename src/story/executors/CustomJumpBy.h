#pragma once
// The story grid move's hop: one parabolic arc from a start, set absolutely
// each tick (not stacked on other moves), with its own gravity and initial
// velocity. At 0.5 s it lands exactly on start + delta. Owned by the action
// that runs it.
#include <memory>
#include <string>

#include "platform/engine/actions/JumpBy.h"

namespace quorvane {

class CustomJumpBy : public JumpBy {
public:
    static std::shared_ptr<CustomJumpBy> create(double seconds, const Point& delta, double height, int jumps);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void update(double t) override;

    float getGravity() const { return gravity; }
    const Point& getVelocity() const { return velocity; }
    const std::string& getIdentifier() const { return identifier; }
    void setIdentifier(std::string value) { identifier = std::move(value); }

private:
    CustomJumpBy(double seconds, const Point& delta, double height, int jumps);

    Point offset;
    Point start;
    float gravity = 0.0f;
    Point velocity;
    std::string identifier;
};

} // namespace quorvane
