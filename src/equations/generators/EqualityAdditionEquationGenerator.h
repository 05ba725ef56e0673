#pragma once
// "Equal To" prompts (result subtypes 1 and 3): correct additions equal a wanted
// answer, wrong ones lie in the wrong-answer window and avoid every answer.
// One instance lives in the registry.
#include "equations/generators/BaseAdditionEquationGenerator.h"

namespace quorvane {

class EqualityAdditionEquationGenerator : public BaseAdditionEquationGenerator {
public:
    EqualityAdditionEquationGenerator() : BaseAdditionEquationGenerator(Leaf::Equality) {}
};

} // namespace quorvane
