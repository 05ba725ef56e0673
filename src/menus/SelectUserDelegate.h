#pragma once
// What the learner chooser tells the screen that opened it: the learner
// chosen (and whether it was created just now), or that the back button was
// tapped. The chooser holds its delegate weakly; the opening screen owns it.
namespace quorvane {

class Student;

class SelectUserDelegate {
public:
    virtual ~SelectUserDelegate() = default;

    // The chooser has closed (unless it is embedded) and hands over its choice.
    virtual void studentSelected(const Student& student, bool isNewStudent) = 0;
    // The back button was tapped: true lets the chooser close, false keeps it open.
    virtual bool studentSelectionCanceled() = 0;
};

} // namespace quorvane
