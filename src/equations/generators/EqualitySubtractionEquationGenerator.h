#pragma once
// "Equal To" prompts (result subtypes 1 and 3): correct subtractions equal a wanted
// answer, wrong ones lie in the wrong-answer window and avoid every answer.
// One instance lives in the registry.
#include "equations/generators/BaseSubtractionEquationGenerator.h"

namespace quorvane {

class EqualitySubtractionEquationGenerator : public BaseSubtractionEquationGenerator {
public:
    EqualitySubtractionEquationGenerator() : BaseSubtractionEquationGenerator(Leaf::Equality) {}
};

} // namespace quorvane
