#pragma once
// "Not Equal To" prompts (result subtypes 2 and 4): correct additions avoid the
// wanted answers, wrong ones equal one of them.
// One instance lives in the registry.
#include "equations/generators/BaseAdditionEquationGenerator.h"

namespace quorvane {

class InEqualityAdditionEquationGenerator : public BaseAdditionEquationGenerator {
public:
    InEqualityAdditionEquationGenerator() : BaseAdditionEquationGenerator(Leaf::InEquality) {}
};

} // namespace quorvane
