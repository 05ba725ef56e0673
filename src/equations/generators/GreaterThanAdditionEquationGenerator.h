#pragma once
// "Greater Than" prompts (result subtype 6): correct additions lie above the
// answer; a wrong one lies below it, or equals it one time in five.
// One instance lives in the registry.
#include "equations/generators/BaseAdditionEquationGenerator.h"

namespace quorvane {

class GreaterThanAdditionEquationGenerator : public BaseAdditionEquationGenerator {
public:
    GreaterThanAdditionEquationGenerator() : BaseAdditionEquationGenerator(Leaf::GreaterThan) {}
};

} // namespace quorvane
