#pragma once
// How a keyed value moves from one key to the next.

namespace quorvane {

enum class CurveType {
    Linear,
    Smooth, // eases in and out
    Stepped, // holds the key's value until the next key
};

} // namespace quorvane
