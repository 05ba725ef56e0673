#pragma once
// "Equal To" prompts (result subtypes 1 and 3): correct divisions equal a wanted
// answer, wrong ones lie in the wrong-answer window and avoid every answer.
// One instance lives in the registry.
#include "equations/generators/BaseDivisionEquationGenerator.h"

namespace quorvane {

class EqualityDivisionEquationGenerator : public BaseDivisionEquationGenerator {
public:
    EqualityDivisionEquationGenerator() : BaseDivisionEquationGenerator(Leaf::Equality) {}
};

} // namespace quorvane
