#pragma once
// "Less Than" prompts (result subtype 5): correct divisions lie below the
// answer; a wrong one lies above it, or equals it one time in five.
// One instance lives in the registry.
#include "equations/generators/BaseDivisionEquationGenerator.h"

namespace quorvane {

class LessThanDivisionEquationGenerator : public BaseDivisionEquationGenerator {
public:
    LessThanDivisionEquationGenerator() : BaseDivisionEquationGenerator(Leaf::LessThan) {}
};

} // namespace quorvane
