#pragma once
// "Select All Composite" prompts (result subtype 2): composites are correct,
// primes wrong.
// One instance lives in the registry.
#include "equations/generators/BasePrimeEquationGenerator.h"

namespace quorvane {

class InEqualityPrimeEquationGenerator : public BasePrimeEquationGenerator {
public:
    InEqualityPrimeEquationGenerator() : BasePrimeEquationGenerator(Leaf::InEquality) {}
};

} // namespace quorvane
