#pragma once
// "Less Than" prompts (result subtype 5): correct subtractions of a multiple lie below the
// answer; a wrong one lies above it, or equals it one time in five.
// One instance lives in the registry.
#include "equations/generators/BaseSubtractionByMultipleOfEquationGenerator.h"

namespace quorvane {

class LessThanSubtractionByMultipleOfEquationGenerator : public BaseSubtractionByMultipleOfEquationGenerator {
public:
    LessThanSubtractionByMultipleOfEquationGenerator() : BaseSubtractionByMultipleOfEquationGenerator(Leaf::LessThan) {}
};

} // namespace quorvane
