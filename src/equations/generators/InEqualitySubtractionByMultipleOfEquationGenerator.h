#pragma once
// "Not Equal To" prompts (result subtypes 2 and 4): correct subtractions of a multiple avoid the
// wanted answers, wrong ones equal one of them.
// One instance lives in the registry.
#include "equations/generators/BaseSubtractionByMultipleOfEquationGenerator.h"

namespace quorvane {

class InEqualitySubtractionByMultipleOfEquationGenerator : public BaseSubtractionByMultipleOfEquationGenerator {
public:
    InEqualitySubtractionByMultipleOfEquationGenerator()
        : BaseSubtractionByMultipleOfEquationGenerator(Leaf::InEquality)
    {}
};

} // namespace quorvane
