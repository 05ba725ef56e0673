#pragma once
// The "UnlockAchievement" frame: nothing to do; story files keep it as a
// marker. Ends at once.
#include "story/executors/BaseExecutor.h"

namespace quorvane {

class UnlockAchievementExecutor : public BaseExecutor {
public:
};

} // namespace quorvane
