/*
 * Sets a progress bar's percentage linearly between two fixed values. Targets that are not a
 * ProgressBar are ignored.
 */
#include "platform/engine/actions/ProgressFromTo.h"

#include "platform/engine/ProgressBar.h"

namespace quorvane {

std::shared_ptr<ProgressFromTo> ProgressFromTo::create(double seconds, double fromPercentage, double toPercentage)
{
    return std::shared_ptr<ProgressFromTo>(new ProgressFromTo(seconds, fromPercentage, toPercentage));
}

std::shared_ptr<Action> ProgressFromTo::clone() const
{
    auto copy = create(getDuration(), from, to);
    copy->setTag(getTag());
    return copy;
}

void ProgressFromTo::update(double t)
{
    // For from 20 and to 80, t = 0.5 gives 50.
    if (auto* bar = dynamic_cast<ProgressBar*>(getTargetNode())) {
        bar->setPercentage(from + (to - from) * t);
    }
}

} // namespace quorvane
