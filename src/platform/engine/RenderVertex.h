#pragma once
// One vertex handed to a back end: position in render-target pixels (origin
// top left), texture coordinates 0..1 and a colour that modulates the texture.
#include "platform/engine/Color.h"

namespace quorvane {

struct RenderVertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    Color color;
};

} // namespace quorvane
