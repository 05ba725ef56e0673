#pragma once
// Pictures that show how a triangle reads its texture: stripes one pixel
// wide, drawn as a tilted square, come out black and white at random when
// read pixel by pixel and an even grey when read reduced.
#include <cmath>
#include <utility>
#include <vector>

#include "platform/engine/Image.h"
#include "platform/engine/RenderVertex.h"

namespace quorvane::test {

// White columns one pixel wide on black, `side` pixels square.
inline Image pixelStripes(int side)
{
    Image stripes(side, side, Color{0, 0, 0, 1});
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; x += 2) {
            stripes.setPixel(x, y, Color{1, 1, 1, 1});
        }
    }
    return stripes;
}

// Four corners of a square turned by `turn` radians about its centre, its
// texture coordinates running from 0 to `reach`, appended in order around it.
inline void addTiltedSquare(std::vector<RenderVertex>& vertices, double centreX, double centreY, double side,
                            double turn, float reach = 1.0F)
{
    for (const auto& [u, v] : {std::pair{0.0F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}}) {
        const double x = (u - 0.5) * side;
        const double y = (v - 0.5) * side;
        vertices.push_back(RenderVertex{static_cast<float>(centreX + x * std::cos(turn) - y * std::sin(turn)),
                                        static_cast<float>(centreY + x * std::sin(turn) + y * std::cos(turn)),
                                        u * reach, v * reach, Color{1, 1, 1, 1}});
    }
}

} // namespace quorvane::test
