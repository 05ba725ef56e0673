#pragma once
// "Greater Than" prompts (result subtype 6): correct times-table equations lie above the
// answer; a wrong one lies below it, or equals it one time in five.
// One instance lives in the registry.
#include "equations/generators/BaseMultiplicationEquationGenerator.h"

namespace quorvane {

class GreaterThanMultiplicationEquationGenerator : public BaseMultiplicationEquationGenerator {
public:
    GreaterThanMultiplicationEquationGenerator() : BaseMultiplicationEquationGenerator(Leaf::GreaterThan) {}
};

} // namespace quorvane
