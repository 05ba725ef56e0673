/*
 * Builds relative scaling on ScaleTo: the end scale is only known once the node's scale is read,
 * so startWithTarget fills it in after ScaleTo records the start.
 */
#include "platform/engine/actions/ScaleBy.h"

namespace quorvane {

std::shared_ptr<ScaleBy> ScaleBy::create(double seconds, double factor)
{
    return create(seconds, factor, factor);
}

std::shared_ptr<ScaleBy> ScaleBy::create(double seconds, double factorX, double factorY)
{
    return std::shared_ptr<ScaleBy>(new ScaleBy(seconds, factorX, factorY));
}

std::shared_ptr<Action> ScaleBy::clone() const
{
    auto copy = create(getDuration(), factorX, factorY);
    copy->setTag(getTag());
    return copy;
}

void ScaleBy::startWithTarget(ActionTarget* target)
{
    ScaleTo::startWithTarget(target);
    // A start of 2 and a factor of 1.5 give an end of 3.
    setEnd(getStartX() * factorX, getStartY() * factorY);
}

} // namespace quorvane
