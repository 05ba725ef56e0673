#pragma once
// "Less Than" prompts (result subtype 5): correct times-table equations lie below the
// answer; a wrong one lies above it, or equals it one time in five.
// One instance lives in the registry.
#include "equations/generators/BaseMultiplicationEquationGenerator.h"

namespace quorvane {

class LessThanMultiplicationEquationGenerator : public BaseMultiplicationEquationGenerator {
public:
    LessThanMultiplicationEquationGenerator() : BaseMultiplicationEquationGenerator(Leaf::LessThan) {}
};

} // namespace quorvane
