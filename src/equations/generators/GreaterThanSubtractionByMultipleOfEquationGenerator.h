#pragma once
// "Greater Than" prompts (result subtype 6): correct subtractions of a multiple lie above the
// answer; a wrong one lies below it, or equals it one time in five.
// One instance lives in the registry.
#include "equations/generators/BaseSubtractionByMultipleOfEquationGenerator.h"

namespace quorvane {

class GreaterThanSubtractionByMultipleOfEquationGenerator : public BaseSubtractionByMultipleOfEquationGenerator {
public:
    GreaterThanSubtractionByMultipleOfEquationGenerator()
        : BaseSubtractionByMultipleOfEquationGenerator(Leaf::GreaterThan)
    {}
};

} // namespace quorvane
