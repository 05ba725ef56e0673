#pragma once
// How one sound effect is played: volume, pitch and stereo pan, as callers
// give them. The engine clamps them with clamped() before a back end sees
// them, so back ends can trust the ranges.
#include <algorithm>
#include <cmath>

namespace quorvane {

struct EffectSettings {
    static constexpr double kMinVolume = 0.0;
    // Callers ask for more than full volume (2.0); nothing plays louder.
    static constexpr double kMaxVolume = 1.0;
    static constexpr double kNormalPitch = 1.0;
    static constexpr double kLeftPan = -1.0;
    static constexpr double kRightPan = 1.0;

    double volume = kMaxVolume;
    double pitch = kNormalPitch;
    // -1 left only, 0 centred, 1 right only.
    double pan = 0.0;

    // Volume and pan within their ranges; a pitch that is not a positive
    // number becomes the normal pitch; NaN counts as the default.
    EffectSettings clamped() const
    {
        EffectSettings result;
        if (!std::isnan(volume)) {
            result.volume = std::clamp(volume, kMinVolume, kMaxVolume);
        }
        if (std::isfinite(pitch) && pitch > 0.0) {
            result.pitch = pitch;
        }
        if (!std::isnan(pan)) {
            result.pan = std::clamp(pan, kLeftPan, kRightPan);
        }
        return result;
    }
};

} // namespace quorvane
