#pragma once
// "Greater Than" prompts (result subtype 6): correct additions of a multiple lie above the
// answer; a wrong one lies below it, or equals it one time in five.
// One instance lives in the registry.
#include "equations/generators/BaseAdditionWithMultipleOfEquationGenerator.h"

namespace quorvane {

class GreaterThanAdditionWithMultipleOfEquationGenerator : public BaseAdditionWithMultipleOfEquationGenerator {
public:
    GreaterThanAdditionWithMultipleOfEquationGenerator()
        : BaseAdditionWithMultipleOfEquationGenerator(Leaf::GreaterThan)
    {}
};

} // namespace quorvane
