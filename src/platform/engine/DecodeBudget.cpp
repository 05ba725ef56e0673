/*
 * Prices a picture as RGBA bytes and takes that price only when it fits the budget.
 */
#include "platform/engine/DecodeBudget.h"

namespace quorvane {

std::uint64_t DecodeBudget::bytesFor(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return 0;
    }
    // Widened to 64 bits before multiplying, so 40000 x 40000 gives 6.4e9 bytes without int
    // overflow.
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
}

bool DecodeBudget::take(int width, int height)
{
    if (!allows(width, height)) {
        return false;
    }
    remaining -= bytesFor(width, height);
    return true;
}

} // namespace quorvane
