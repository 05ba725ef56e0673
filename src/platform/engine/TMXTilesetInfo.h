#pragma once
// One tile set of a tile map: the picture the tiles are cut from, the tile
// size, spacing and margin in pixels, and the first tile id it holds.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Rect.h"
#include "platform/engine/Texture2D.h"

namespace quorvane {

struct TMXTilesetInfo {
    std::string name;
    std::uint32_t firstGid = 1;
    Size tileSize;
    int spacing = 0;
    int margin = 0;
    std::string imageSource;
    std::shared_ptr<Texture2D> texture;
    // Pixels per point of the tile picture.
    double contentScale = 1.0;

    // The picture's rectangle (pixels, origin top left) of a tile id of this set.
    Rect rectForGid(std::uint32_t gid) const;
};

} // namespace quorvane
