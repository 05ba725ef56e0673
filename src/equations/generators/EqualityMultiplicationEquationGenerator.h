#pragma once
// "Equal To" prompts (result subtypes 1 and 3): correct times-table equations equal a wanted
// answer, wrong ones lie in the wrong-answer window and avoid every answer.
// One instance lives in the registry.
#include "equations/generators/BaseMultiplicationEquationGenerator.h"

namespace quorvane {

class EqualityMultiplicationEquationGenerator : public BaseMultiplicationEquationGenerator {
public:
    EqualityMultiplicationEquationGenerator() : BaseMultiplicationEquationGenerator(Leaf::Equality) {}
};

} // namespace quorvane
