#pragma once
// How a drawn picture is combined with what is already on the target.

namespace quorvane {

enum class BlendMode {
    Normal, // alpha blending
    Additive, // colours add up (fire, glows)
};

} // namespace quorvane
