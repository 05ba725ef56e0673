#pragma once
// The two picture effects behind the frosted backdrops of panels and popups:
// a snapshot of the screen as an image, taken at one pixel per point, and
// the game's blur preset that turns such a snapshot into frosted glass.
// Class operations only; the snapshot needs the director's back end.
#include <optional>

#include "platform/engine/Color.h"
#include "platform/engine/Image.h"
#include "platform/engine/Rect.h"

namespace quorvane {

class ImageEffects {
public:
    // The game's frosted-glass preset.
    static constexpr double QuorvaneBlurRadius = 20.0;
    static constexpr double QuorvaneTintWhite = 0.15;
    static constexpr double QuorvaneTintAlpha = 0.7;
    static constexpr double QuorvaneSaturationFactor = 1.8;

    // A new image: the picture blurred with the preset, tinted and saturated.
    static Image applyQuorvaneBlurEffect(const Image& image);
    // Three box blurs approximating a Gaussian of `radius` pixels, then the
    // saturation multiplied by `saturationFactor` (1: unchanged), then
    // `tint` laid over with its own alpha.
    static Image applyBlur(const Image& image, double radius, const Color& tint, double saturationFactor);

    // The running scene drawn at one pixel per point, cut to `viewRect`
    // (view coordinates: points, origin top left); nullopt without a back end.
    static std::optional<Image> convertViewToImage(const Rect& viewRect);
    // The whole view.
    static std::optional<Image> convertViewToImage();
};

} // namespace quorvane
