#pragma once
// The capture step of the first run: spoken to the grown-up who set the
// game up, behind the parental gate, since a child may be holding the device.
#include <string>

#include "parents/EmailCaptureStrategy.h"

namespace quorvane {

class OnboardingEmailCaptureStrategy : public EmailCaptureStrategy {
public:
    static constexpr const char* kOnboardingTitle = "Grown-ups: see how your child is doing in maths every week";
    static constexpr const char* kOnboardingButtonText = "Send Reports";

    bool requiresParentalGate() const override { return true; }
    std::string getTitle() const override { return kOnboardingTitle; }
    std::string getButtonText() const override { return kOnboardingButtonText; }
};

} // namespace quorvane
