/*
 * Moves a progress bar's percentage from its value at start to a fixed value. Targets that are not
 * a ProgressBar are ignored.
 */
#include "platform/engine/actions/ProgressTo.h"

#include "platform/engine/ProgressBar.h"

namespace quorvane {

std::shared_ptr<ProgressTo> ProgressTo::create(double seconds, double toPercentage)
{
    return std::shared_ptr<ProgressTo>(new ProgressTo(seconds, toPercentage));
}

std::shared_ptr<Action> ProgressTo::clone() const
{
    auto copy = create(getDuration(), to);
    copy->setTag(getTag());
    return copy;
}

void ProgressTo::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    if (auto* bar = dynamic_cast<ProgressBar*>(getTargetNode())) {
        // Read on every start; if the target is not a bar, from keeps its previous value.
        from = bar->getPercentage();
    }
}

void ProgressTo::update(double t)
{
    if (auto* bar = dynamic_cast<ProgressBar*>(getTargetNode())) {
        // Interpolates linearly: from 40 to 100, t = 0.25 gives 55.
        bar->setPercentage(from + (to - from) * t);
    }
}

} // namespace quorvane
