#pragma once
// "Equal To" prompts (result subtypes 1 and 3): correct subtractions of a multiple equal a wanted
// answer, wrong ones lie in the wrong-answer window and avoid every answer.
// One instance lives in the registry.
#include "equations/generators/BaseSubtractionByMultipleOfEquationGenerator.h"

namespace quorvane {

class EqualitySubtractionByMultipleOfEquationGenerator : public BaseSubtractionByMultipleOfEquationGenerator {
public:
    EqualitySubtractionByMultipleOfEquationGenerator() : BaseSubtractionByMultipleOfEquationGenerator(Leaf::Equality) {}
};

} // namespace quorvane
