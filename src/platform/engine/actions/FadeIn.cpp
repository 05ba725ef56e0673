/*
 * Factory and clone for a fade to opacity 1.0; a clone keeps the duration and tag.
 */
#include "platform/engine/actions/FadeIn.h"

namespace quorvane {

std::shared_ptr<FadeIn> FadeIn::create(double seconds)
{
    return std::shared_ptr<FadeIn>(new FadeIn(seconds));
}

std::shared_ptr<Action> FadeIn::clone() const
{
    auto copy = create(getDuration());
    copy->setTag(getTag());
    return copy;
}

} // namespace quorvane
