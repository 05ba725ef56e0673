#pragma once
// "Less Than" prompts (result subtype 5): correct additions of a multiple lie below the
// answer; a wrong one lies above it, or equals it one time in five.
// One instance lives in the registry.
#include "equations/generators/BaseAdditionWithMultipleOfEquationGenerator.h"

namespace quorvane {

class LessThanAdditionWithMultipleOfEquationGenerator : public BaseAdditionWithMultipleOfEquationGenerator {
public:
    LessThanAdditionWithMultipleOfEquationGenerator() : BaseAdditionWithMultipleOfEquationGenerator(Leaf::LessThan) {}
};

} // namespace quorvane
