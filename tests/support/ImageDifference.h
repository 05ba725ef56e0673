#pragma once
// Compares two rendered pictures with a tolerance, for tests that draw one
// screen two ways (the fast path against the reference triangle path).
#include <cstddef>
#include <cstdlib>

#include "platform/engine/Image.h"

namespace quorvane::test {

// The share of pixels whose colour differs by more than `tolerance` in some
// channel; 1 when the sizes differ or a picture is empty.
inline double differingShare(const Image& a, const Image& b, int tolerance)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight() || a.isEmpty()) {
        return 1.0;
    }
    std::size_t differing = 0;
    const std::size_t bytes = static_cast<std::size_t>(a.getPitch()) * static_cast<std::size_t>(a.getHeight());
    for (std::size_t i = 0; i < bytes; i += 4) {
        for (std::size_t k = 0; k < 4; ++k) {
            if (std::abs(int(a.data()[i + k]) - int(b.data()[i + k])) > tolerance) {
                ++differing;
                break;
            }
        }
    }
    return static_cast<double>(differing) / static_cast<double>(bytes / 4);
}

} // namespace quorvane::test
