#include "platform/audio/MasterLimiter.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

float MasterLimiter::shape(float sample)
{
    const float level = std::fabs(sample * kMasterGain);
    if (!(level > kKnee)) {
        return sample * kMasterGain;
    }
    // Above the knee, x / (1 + x) starts with the slope of the straight part
    // (no kink to hear) and approaches the top of the range without reaching it.
    const float range = 1.0f - kKnee;
    const float over = (level - kKnee) / range;
    const float bent = std::min(kKnee + range * over / (1.0f + over), kCeiling);
    return std::copysign(bent, sample);
}

void MasterLimiter::apply(float* samples, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = shape(samples[i]);
    }
}

} // namespace quorvane
