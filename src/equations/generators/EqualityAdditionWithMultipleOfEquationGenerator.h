#pragma once
// "Equal To" prompts (result subtypes 1 and 3): correct additions of a multiple equal a wanted
// answer, wrong ones lie in the wrong-answer window and avoid every answer.
// One instance lives in the registry.
#include "equations/generators/BaseAdditionWithMultipleOfEquationGenerator.h"

namespace quorvane {

class EqualityAdditionWithMultipleOfEquationGenerator : public BaseAdditionWithMultipleOfEquationGenerator {
public:
    EqualityAdditionWithMultipleOfEquationGenerator() : BaseAdditionWithMultipleOfEquationGenerator(Leaf::Equality) {}
};

} // namespace quorvane
