/*
 * Records the target, plus a Node view of it when the dynamic cast succeeds. stop clears both.
 * cancel sets the cancelled flag, then stops.
 */
#include "platform/engine/actions/Action.h"

#include "platform/engine/Node.h"

namespace quorvane {

void Action::startWithTarget(ActionTarget* newTarget)
{
    target = newTarget;
    targetNode = dynamic_cast<Node*>(newTarget);
}

void Action::stop()
{
    target = nullptr;
    targetNode = nullptr;
}

void Action::cancel()
{
    cancelled = true;
    stop();
}

} // namespace quorvane
