#pragma once
// "Not Equal To" prompts (result subtypes 2 and 4): correct divisions avoid the
// wanted answers, wrong ones equal one of them.
// One instance lives in the registry.
#include "equations/generators/BaseDivisionEquationGenerator.h"

namespace quorvane {

class InEqualityDivisionEquationGenerator : public BaseDivisionEquationGenerator {
public:
    InEqualityDivisionEquationGenerator() : BaseDivisionEquationGenerator(Leaf::InEquality) {}
};

} // namespace quorvane
