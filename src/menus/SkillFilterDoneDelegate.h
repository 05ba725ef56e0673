#pragma once
// What the login review screen tells the screen that opened it once the
// learner has pressed "Go!". The home screen adopts it; the review screen
// holds its delegate weakly.
namespace quorvane {

class SkillFilterDoneDelegate {
public:
    virtual ~SkillFilterDoneDelegate() = default;

    virtual void skillFilterDone() = 0;
};

} // namespace quorvane
