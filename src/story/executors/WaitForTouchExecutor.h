#pragma once
// The "WaitForTouch" frame: ends on the first tap the scene forwards.
// Owned by the story scene for its frame.
#include "story/executors/BaseExecutor.h"

namespace quorvane {

class WaitForTouchExecutor : public BaseExecutor {
public:
    void onGesture(int gesture) override;
    bool reportsEnd() const override { return true; }
};

} // namespace quorvane
