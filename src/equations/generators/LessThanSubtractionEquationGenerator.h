#pragma once
// "Less Than" prompts (result subtype 5): correct subtractions lie below the
// answer; a wrong one lies above it, or equals it one time in five.
// One instance lives in the registry.
#include "equations/generators/BaseSubtractionEquationGenerator.h"

namespace quorvane {

class LessThanSubtractionEquationGenerator : public BaseSubtractionEquationGenerator {
public:
    LessThanSubtractionEquationGenerator() : BaseSubtractionEquationGenerator(Leaf::LessThan) {}
};

} // namespace quorvane
