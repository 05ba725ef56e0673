#pragma once
// One tile layer of a tile map: a grid of tile ids drawn from a tile set,
// row 0 at the top as the map editor shows it. Owned by its TMXTiledMap.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/RenderVertex.h"
#include "platform/engine/TMXMapReader.h"
#include "platform/engine/TMXTilesetInfo.h"

namespace quorvane {

class TMXLayer : public Node {
public:
    // The bits of a tile id that mark mirroring; the id is the rest.
    static constexpr std::uint32_t kFlipMask = TMXMapReader::kFlipMask;

    static std::shared_ptr<TMXLayer> create(const std::string& name, int columns, int rows,
                                            std::vector<std::uint32_t> gids,
                                            std::shared_ptr<const TMXTilesetInfo> tileset, const Size& mapTileSize);

    const std::string& getLayerName() const { return layerName; }
    int getColumns() const { return columns; }
    int getRows() const { return rows; }
    // The tile id at a column and row (row 0 at the top); 0 for none or outside.
    std::uint32_t tileGidAt(int column, int row) const;
    std::shared_ptr<const TMXTilesetInfo> getTileset() const { return tileset; }

    void draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
              const Color& displayedColor) override;

private:
    std::string layerName;
    int columns = 0;
    int rows = 0;
    std::vector<std::uint32_t> gids;
    std::shared_ptr<const TMXTilesetInfo> tileset;
    Size tileSize;
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
};

} // namespace quorvane
