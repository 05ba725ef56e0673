/*
 * Keeps the range logic shared by every EquationDraws. The bound helpers clamp negatives to 0 and
 * order the pair, betweenExcluding screens a range before calling the virtual between, and shared
 * hands out one RandomEquationDraws.
 */
#include "equations/generators/EquationDraws.h"

#include <algorithm>
#include <set>

#include "equations/generators/RandomEquationDraws.h"

namespace quorvane {

int EquationDraws::lowerBound(int first, int other)
{
    // Example: bounds 7 and -3 give the range 0..7.
    return std::min(std::max(first, 0), std::max(other, 0));
}

int EquationDraws::upperBound(int first, int other)
{
    return std::max(std::max(first, 0), std::max(other, 0));
}

std::optional<int> EquationDraws::betweenExcluding(int first, int other, const std::vector<int>& excluded)
{
    const int lower = lowerBound(first, other);
    const int upper = upperBound(first, other);
    // Drawing again only ends when some value is free, so look first.
    std::set<int> blocked;
    for (const int value : excluded) {
        if (value >= lower && value <= upper) {
            blocked.insert(value);
        }
    }
    // long long keeps upper - lower + 1 from overflowing int. Example: range 2..4 with excluded
    // {0, 3, 3} blocks only 3, so 1 blocked is below size 3 and the loop redraws until it gets a
    // value other than 3.
    const long long size = static_cast<long long>(upper) - lower + 1;
    if (static_cast<long long>(blocked.size()) >= size) {
        return std::nullopt;
    }
    int value = 0;
    do {
        value = between(lower, upper);
    } while (blocked.count(value) != 0);
    return value;
}

std::shared_ptr<EquationDraws> EquationDraws::shared()
{
    // A function-local static, built on the first call; every later call returns the same pointer.
    static const std::shared_ptr<EquationDraws> draws = std::make_shared<RandomEquationDraws>();
    return draws;
}

} // namespace quorvane
