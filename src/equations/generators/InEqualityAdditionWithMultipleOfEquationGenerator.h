#pragma once
// "Not Equal To" prompts (result subtypes 2 and 4): correct additions of a multiple avoid the
// wanted answers, wrong ones equal one of them.
// One instance lives in the registry.
#include "equations/generators/BaseAdditionWithMultipleOfEquationGenerator.h"

namespace quorvane {

class InEqualityAdditionWithMultipleOfEquationGenerator : public BaseAdditionWithMultipleOfEquationGenerator {
public:
    InEqualityAdditionWithMultipleOfEquationGenerator() : BaseAdditionWithMultipleOfEquationGenerator(Leaf::InEquality)
    {}
};

} // namespace quorvane
