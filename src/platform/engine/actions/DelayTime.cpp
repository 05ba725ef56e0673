/*
 * Factory and clone for the wait action; a clone is built from the duration alone.
 */
#include "platform/engine/actions/DelayTime.h"

namespace quorvane {

std::shared_ptr<DelayTime> DelayTime::create(double seconds)
{
    return std::shared_ptr<DelayTime>(new DelayTime(seconds));
}

std::shared_ptr<Action> DelayTime::clone() const
{
    return create(getDuration());
}

} // namespace quorvane
