/*
 * Finishes on its first step: done is set, then the whole effect runs through update(1.0). A
 * restart clears the flag.
 */
#include "platform/engine/actions/ActionInstant.h"

namespace quorvane {

void ActionInstant::startWithTarget(ActionTarget* target)
{
    Action::startWithTarget(target);
    done = false;
}

void ActionInstant::step(double)
{
    done = true;
    update(1.0);
}

} // namespace quorvane
