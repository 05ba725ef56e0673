/*
 * Factory and clone for a fade to opacity 0.0; a clone keeps the same duration and tag.
 */
#include "platform/engine/actions/FadeOut.h"

namespace quorvane {

std::shared_ptr<FadeOut> FadeOut::create(double seconds)
{
    return std::shared_ptr<FadeOut>(new FadeOut(seconds));
}

std::shared_ptr<Action> FadeOut::clone() const
{
    auto copy = create(getDuration());
    copy->setTag(getTag());
    return copy;
}

} // namespace quorvane
