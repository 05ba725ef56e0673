#pragma once
// Hands out new parental gates. Callers name their purpose through the
// operation they call; every operation gives the same numeric gate. One
// shared instance for the process; the gates belong to their callers.
#include <memory>

namespace quorvane {

class NumericParentalGateScene;

class ParentalGateBuilder {
public:
    static ParentalGateBuilder& sharedInstance();

    // A new gate, not yet set up and not on screen.
    std::shared_ptr<NumericParentalGateScene> getDefaultParentalGate() const;
    std::shared_ptr<NumericParentalGateScene> getParentalGateForRating() const;
    std::shared_ptr<NumericParentalGateScene> getParentalGateForFeedback() const;
    std::shared_ptr<NumericParentalGateScene> getParentalGateForContactUs() const;
};

} // namespace quorvane
