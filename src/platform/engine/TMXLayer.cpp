/*
 * Holds one layer's tile ids and draws them as a single textured triangle batch. Each non-empty
 * tile becomes a quad placed by its column and row, with texture coordinates taken from the tile
 * set's rectangle for its id.
 */
#include "platform/engine/TMXLayer.h"

#include "platform/engine/Renderer.h"

namespace quorvane {

std::shared_ptr<TMXLayer> TMXLayer::create(const std::string& name, int columns, int rows,
                                           std::vector<std::uint32_t> gids,
                                           std::shared_ptr<const TMXTilesetInfo> tileset, const Size& mapTileSize)
{
    auto layer = std::make_shared<TMXLayer>();
    layer->layerName = name;
    layer->setName(name);
    layer->columns = columns;
    layer->rows = rows;
    layer->gids = std::move(gids);
    layer->tileset = std::move(tileset);
    layer->tileSize = mapTileSize;
    // Content size is in points: for example, 30 columns of 32-point tiles make a layer 960 wide.
    layer->setContentSize(Size{columns * mapTileSize.width, rows * mapTileSize.height});
    return layer;
}

std::uint32_t TMXLayer::tileGidAt(int column, int row) const
{
    if (column < 0 || row < 0 || column >= columns || row >= rows) {
        return 0;
    }
    // The ids are stored row by row, and the flip bits are masked off so callers get the plain id.
    return gids[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)]
        & ~kFlipMask;
}

void TMXLayer::draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
                    const Color& displayedColor)
{
    if (!tileset || !tileset->texture) {
        return;
    }
    const Texture2D& texture = *tileset->texture;
    const double tw = texture.getPixelsWide();
    const double th = texture.getPixelsHigh();
    const Color color = displayedColor.withAlpha(displayedOpacity);
    // The vertex and index buffers are members reused on each draw so their capacity is kept, but
    // they are refilled from empty every time.
    vertices.clear();
    indices.clear();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::uint32_t gid = tileGidAt(column, row);
            if (gid == 0) {
                continue;
            }
            const Rect source = tileset->rectForGid(gid);
            if (source.size.isEmpty()) {
                continue;
            }
            const double x = column * tileSize.width;
            // Rows are counted from the top but y grows upwards: with 10 rows of 32 points, row 0
            // sits at y 288 and row 9 at y 0.
            const double y = (rows - 1 - row) * tileSize.height;
            const Point corners[4] = {
                {x, y}, {x + tileSize.width, y}, {x, y + tileSize.height}, {x + tileSize.width, y + tileSize.height}};
            const double u[4] = {source.getMinX() / tw, source.getMaxX() / tw, source.getMinX() / tw,
                                 source.getMaxX() / tw};
            // The bottom corners take the rectangle's larger y and the top ones its smaller y, so
            // the texture's rows run from the top.
            const double v[4] = {source.getMaxY() / th, source.getMaxY() / th, source.getMinY() / th,
                                 source.getMinY() / th};
            const int base = static_cast<int>(vertices.size());
            for (int k = 0; k < 4; ++k) {
                const Point at = nodeToTarget.apply(corners[k]);
                vertices.push_back(RenderVertex{static_cast<float>(at.x), static_cast<float>(at.y),
                                                static_cast<float>(u[k]), static_cast<float>(v[k]), color});
            }
            // Each quad is two triangles that share the diagonal between the bottom-right and
            // top-left corners.
            indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
        }
    }
    renderer.drawTriangles(&texture, vertices, indices, BlendMode::Normal);
}

} // namespace quorvane
