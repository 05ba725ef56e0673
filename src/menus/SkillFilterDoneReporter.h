#pragma once
// A screen that tells a SkillFilterDoneDelegate when the learner is done
// with it. The home screen makes the login review screen by its registered
// name, from a folder above, and hands itself over through this.
#include <memory>

#include "menus/SkillFilterDoneDelegate.h"

namespace quorvane {

class SkillFilterDoneReporter {
public:
    virtual ~SkillFilterDoneReporter() = default;

    virtual void setDelegate(std::weak_ptr<SkillFilterDoneDelegate> value) = 0;
};

} // namespace quorvane
