#pragma once
// "Select All Primes" prompts (result subtype 1): primes are correct,
// composites wrong.
// One instance lives in the registry.
#include "equations/generators/BasePrimeEquationGenerator.h"

namespace quorvane {

class EqualityPrimeEquationGenerator : public BasePrimeEquationGenerator {
public:
    EqualityPrimeEquationGenerator() : BasePrimeEquationGenerator(Leaf::Equality) {}
};

} // namespace quorvane
