#pragma once
// The last stage of the device mix, run on every buffer SDL_mixer has summed.
// Voices, effects and music are each built near a loudness of their own, so
// several at once (three hint whistles over a voice and the music) add up
// past full scale. A fixed master gain leaves headroom for the usual mix; the
// rare sum beyond a knee bends smoothly towards full scale instead of being
// cut flat, which would crackle. Works on the mixer's float samples, where
// the sum is still exact (SDL does not clamp float mixing).
#include <cstddef>

namespace quorvane {

class MasterLimiter {
public:
    // About -3 dB: a voice over the music stays below the knee, even where
    // the loudest moments of both meet.
    static constexpr float kMasterGain = 0.7f;
    // Below this level (after the gain) the curve leaves samples alone.
    static constexpr float kKnee = 0.8f;
    // The loudest the curve gets, for sums far beyond anything the game plays;
    // the curve only comes near it gradually, so it is no hard edge.
    static constexpr float kCeiling = 0.995f;

    // One sample, 1 being full scale; the result lies within the ceiling and
    // keeps the sign, and grows with the input.
    static float shape(float sample);
    // Shapes `count` samples in place.
    static void apply(float* samples, std::size_t count);
};

} // namespace quorvane
