#pragma once
// "Not Equal To" prompts (result subtypes 2 and 4): correct subtractions avoid the
// wanted answers, wrong ones equal one of them.
// One instance lives in the registry.
#include "equations/generators/BaseSubtractionEquationGenerator.h"

namespace quorvane {

class InEqualitySubtractionEquationGenerator : public BaseSubtractionEquationGenerator {
public:
    InEqualitySubtractionEquationGenerator() : BaseSubtractionEquationGenerator(Leaf::InEquality) {}
};

} // namespace quorvane
