#include "platform/audio/MasterLimiter.h"

#include <cmath>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// From silence to far more than all the mixer's channels at full scale.
constexpr float kLoudestSum = 64.0f;
constexpr float kSweepStep = 0.001f;

TEST(MasterLimiterTest, BendsLoudSumsBelowFullScaleWithoutAKinkOrAFold)
{
    float previous = MasterLimiter::shape(-kLoudestSum);
    for (float input = -kLoudestSum + kSweepStep; input <= kLoudestSum; input += kSweepStep) {
        const float output = MasterLimiter::shape(input);
        ASSERT_LT(std::fabs(output), 1.0f) << input;
        // A louder sum never comes out softer, so no wave folds over.
        ASSERT_GE(output, previous) << input;
        ASSERT_EQ(MasterLimiter::shape(-input), -output) << input;
        previous = output;
    }

    // Up to the knee only the master gain applies; past it the slope goes
    // on smoothly, as a kink would be heard as a buzz on loud moments.
    const float kneeInput = MasterLimiter::kKnee / MasterLimiter::kMasterGain;
    constexpr float kNear = 1e-3f;
    for (float input : {0.1f, 0.5f, kneeInput - kNear}) {
        SCOPED_TRACE(input);
        EXPECT_FLOAT_EQ(MasterLimiter::shape(input), input * MasterLimiter::kMasterGain);
    }
    const float below = (MasterLimiter::shape(kneeInput) - MasterLimiter::shape(kneeInput - kNear)) / kNear;
    const float above = (MasterLimiter::shape(kneeInput + kNear) - MasterLimiter::shape(kneeInput)) / kNear;
    EXPECT_NEAR(above, below, 0.01f);
}

} // namespace
} // namespace quorvane
