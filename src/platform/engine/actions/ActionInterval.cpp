/*
 * Accumulates frame time and turns it into 0..1 progress for update. Being done uses the same
 * tolerance as the last step, so the final update is exactly 1.
 */
#include "platform/engine/actions/ActionInterval.h"

#include <algorithm>

namespace quorvane {

void ActionInterval::startWithTarget(ActionTarget* target)
{
    Action::startWithTarget(target);
    elapsed = 0.0;
}

bool ActionInterval::isDone() const
{
    return elapsed + kTimeEpsilon >= getDuration();
}

void ActionInterval::step(double dt)
{
    elapsed += dt;
    const double d = getDuration();
    double t = 1.0;
    // A duration of zero, or elapsed time within kTimeEpsilon of the end, gives exactly 1. For
    // example, d=1 with elapsed 0.99999995 yields t=1.
    if (d > 0.0 && elapsed + kTimeEpsilon < d) {
        t = std::clamp(elapsed / d, 0.0, 1.0);
    }
    update(t);
}

} // namespace quorvane
