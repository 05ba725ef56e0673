/*
 * Gives each caller a new NumericParentalGateScene from one process-wide builder. The rating,
 * feedback and contact-us operations all forward to getDefaultParentalGate, so no two callers ever
 * share a gate.
 */
#include "parents/ParentalGateBuilder.h"

#include "parents/NumericParentalGateScene.h"

namespace quorvane {

ParentalGateBuilder& ParentalGateBuilder::sharedInstance()
{
    // A function-local static, built on the first call; every later call returns the same object.
    static ParentalGateBuilder builder;
    return builder;
}

std::shared_ptr<NumericParentalGateScene> ParentalGateBuilder::getDefaultParentalGate() const
{
    return std::make_shared<NumericParentalGateScene>();
}

std::shared_ptr<NumericParentalGateScene> ParentalGateBuilder::getParentalGateForRating() const
{
    return getDefaultParentalGate();
}

std::shared_ptr<NumericParentalGateScene> ParentalGateBuilder::getParentalGateForFeedback() const
{
    return getDefaultParentalGate();
}

std::shared_ptr<NumericParentalGateScene> ParentalGateBuilder::getParentalGateForContactUs() const
{
    return getDefaultParentalGate();
}

} // namespace quorvane
