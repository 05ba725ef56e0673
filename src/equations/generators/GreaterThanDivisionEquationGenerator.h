#pragma once
// "Greater Than" prompts (result subtype 6): correct divisions lie above the
// answer; a wrong one lies below it, or equals it one time in five.
// One instance lives in the registry.
#include "equations/generators/BaseDivisionEquationGenerator.h"

namespace quorvane {

class GreaterThanDivisionEquationGenerator : public BaseDivisionEquationGenerator {
public:
    GreaterThanDivisionEquationGenerator() : BaseDivisionEquationGenerator(Leaf::GreaterThan) {}
};

} // namespace quorvane
