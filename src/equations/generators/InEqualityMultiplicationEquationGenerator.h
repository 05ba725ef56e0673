#pragma once
// "Not Equal To" prompts (result subtypes 2 and 4): correct times-table equations avoid the
// wanted answers, wrong ones equal one of them.
// One instance lives in the registry.
#include "equations/generators/BaseMultiplicationEquationGenerator.h"

namespace quorvane {

class InEqualityMultiplicationEquationGenerator : public BaseMultiplicationEquationGenerator {
public:
    InEqualityMultiplicationEquationGenerator() : BaseMultiplicationEquationGenerator(Leaf::InEquality) {}
};

} // namespace quorvane
