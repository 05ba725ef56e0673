#pragma once
// The guard that the divisor-like fields of the curriculum (correctMultiplier,
// correctDivisor, num2MultipleOf, a multiples base) pass before a generator
// divides by them: a value of 0 or less makes the family answer none, with
// one log line naming the field, instead of a division by zero.
#include <cstdint>

namespace quorvane {

class DivisorCheck {
public:
    // True when `value` can be divided by; logs otherwise.
    static bool isUsable(int value, const char* field, std::int32_t skillTypeEntityId);
};

} // namespace quorvane
