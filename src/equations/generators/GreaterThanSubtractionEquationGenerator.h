#pragma once
// "Greater Than" prompts (result subtype 6): correct subtractions lie above the
// answer; a wrong one lies below it, or equals it one time in five.
// One instance lives in the registry.
#include "equations/generators/BaseSubtractionEquationGenerator.h"

namespace quorvane {

class GreaterThanSubtractionEquationGenerator : public BaseSubtractionEquationGenerator {
public:
    GreaterThanSubtractionEquationGenerator() : BaseSubtractionEquationGenerator(Leaf::GreaterThan) {}
};

} // namespace quorvane
