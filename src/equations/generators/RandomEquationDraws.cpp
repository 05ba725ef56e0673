#include "equations/generators/RandomEquationDraws.h"

#include "data/util/QuorvaneRandom.h"

namespace quorvane {

int RandomEquationDraws::between(int first, int other)
{
    // Forwards every draw to the shared QuorvaneRandom instance, with the bounds in the same
    // order.
    return QuorvaneRandom::getSharedInstance().randomBetween(first, other);
}

} // namespace quorvane
