#pragma once
// What one appearance of the e-mail capture step says and how its
// subscription control behaves: the title, the subscribe button's label,
// whether the parental gate comes before subscribing and whether the entry
// form stays after it. The capture layer owns its configuration and drops
// it when it leaves the screen.
#include <string>

namespace quorvane {

class EmailCaptureStrategy {
public:
    static constexpr const char* kTitle = "Get a weekly progress report by e-mail";

    virtual ~EmailCaptureStrategy() = default;

    virtual bool isReady() const { return true; }
    virtual bool requiresParentalGate() const { return false; }
    virtual std::string getTitle() const { return kTitle; }
    // Replaces the control's "Get Reports" when not empty.
    virtual std::string getButtonText() const { return {}; }
    virtual bool keepsEntryForm() const { return false; }
};

} // namespace quorvane
