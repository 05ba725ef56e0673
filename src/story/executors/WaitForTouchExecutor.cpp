#include "story/executors/WaitForTouchExecutor.h"

namespace quorvane {

void WaitForTouchExecutor::onGesture(int)
{
    reportEnd();
}

} // namespace quorvane
