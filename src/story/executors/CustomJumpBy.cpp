/*
 * A jump action that moves its node along one parabola, computed from the position recorded at
 * start. It sets the node's position absolutely on each update instead of adding steps. Gravity
 * and initial velocity are fixed in the constructor. clone rebuilds them from the same inputs and
 * copies the tag and identifier.
 */
#include "story/executors/CustomJumpBy.h"

#include "platform/engine/Node.h"

namespace quorvane {

std::shared_ptr<CustomJumpBy> CustomJumpBy::create(double seconds, const Point& delta, double height, int jumps)
{
    // The constructor is private, so create builds the object with new.
    return std::shared_ptr<CustomJumpBy>(new CustomJumpBy(seconds, delta, height, jumps));
}

CustomJumpBy::CustomJumpBy(double seconds, const Point& delta, double height, int jumps)
    : JumpBy(seconds, delta, height, jumps), offset(delta)
{
    // For 0.5 s, delta (40, 0) and height 25: t2 is 0.25, gravity is -200, and velocity is (40,
    // 100). At t = 1 this gives dx 40 and dy 0, and at t = 0.5 it gives dy 25, the peak.
    const double t2 = seconds * seconds;
    gravity = static_cast<float>(2.0 * (delta.y - height) / t2);
    velocity = Point{delta.x / (2.0 * seconds), (delta.y - 2.0 * gravity * t2) / (2.0 * seconds)};
}

std::shared_ptr<Action> CustomJumpBy::clone() const
{
    // Rebuilt from the same inputs, so the copy gets the same gravity and velocity. Its start is
    // set afresh when it starts.
    auto copy = create(getDuration(), offset, getHeight(), getJumps());
    copy->setTag(getTag());
    copy->setIdentifier(identifier);
    return copy;
}

void CustomJumpBy::startWithTarget(ActionTarget* target)
{
    JumpBy::startWithTarget(target);
    // Position is read after the base start, so every update is measured from where the node stood
    // then.
    if (Node* node = getTargetNode()) {
        start = node->getPosition();
    }
}

void CustomJumpBy::update(double t)
{
    Node* node = getTargetNode();
    if (node == nullptr) {
        return;
    }
    // One arc whatever the number of jumps; each offset in single precision.
    const auto dx = static_cast<float>(velocity.x * t);
    // Gravity, velocity and t give the whole offset directly, with nothing added from the last
    // tick.
    const auto dy = static_cast<float>(velocity.y * t + gravity * t * t / 2.0);
    node->setPosition(Point{start.x + dx, start.y + dy});
}

} // namespace quorvane
