/*
 * Finds a tile id's rectangle in the tile set picture, with tiles counted row by row from the top
 * left.
 */
#include "platform/engine/TMXTilesetInfo.h"

#include <algorithm>

namespace quorvane {

Rect TMXTilesetInfo::rectForGid(std::uint32_t gid) const
{
    if (!texture || tileSize.width <= 0.0 || tileSize.height <= 0.0 || gid < firstGid) {
        return {};
    }
    // One spacing is added back because the last column has no gap after it: a width of 100,
    // margin 2, spacing 2 and 32 px tiles give 98 / 34 = 2 columns.
    const double usable = texture->getPixelsWide() - 2.0 * margin + spacing;
    const int columns = std::max(1, static_cast<int>(usable / (tileSize.width + spacing)));
    const auto index = static_cast<int>(gid - firstGid);
    const int column = index % columns;
    const int row = index / columns;
    return {margin + column * (tileSize.width + spacing), margin + row * (tileSize.height + spacing), tileSize.width,
            tileSize.height};
}

} // namespace quorvane
