#pragma once
// "Less Than" prompts (result subtype 5): correct additions lie below the
// answer; a wrong one lies above it, or equals it one time in five.
// One instance lives in the registry.
#include "equations/generators/BaseAdditionEquationGenerator.h"

namespace quorvane {

class LessThanAdditionEquationGenerator : public BaseAdditionEquationGenerator {
public:
    LessThanAdditionEquationGenerator() : BaseAdditionEquationGenerator(Leaf::LessThan) {}
};

} // namespace quorvane
