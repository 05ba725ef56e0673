#pragma once
// A tile map read from a TMX file (the map editor's XML format; orthogonal
// maps, tile data as CSV, uncompressed base64 or XML): its tile layers as
// child nodes in file order, its tile sets, object groups and properties.
// Objects are given in engine coordinates (origin bottom left of the map).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/TMXLayer.h"
#include "platform/engine/TMXMapReader.h"
#include "platform/engine/TMXObjectGroup.h"
#include "platform/engine/TMXTilesetInfo.h"

namespace quorvane {

class TMXTiledMap : public Node {
public:
    // Maps larger than this many tiles a layer are refused.
    static constexpr long kMaxTiles = TMXMapReader::kMaxTiles;

    // The map of the file (bundle-relative or absolute); nullptr, logged, when
    // the file is missing or malformed.
    static std::shared_ptr<TMXTiledMap> create(const std::string& path);
    // The map of TMX text; pictures are looked up next to `directory`.
    static std::shared_ptr<TMXTiledMap> createWithXml(const std::string& xml, const std::string& directory,
                                                      std::string& error);

    // In tiles.
    const Size& getMapSize() const { return mapSize; }
    // In points.
    const Size& getTileSize() const { return tileSize; }
    std::shared_ptr<TMXLayer> layerNamed(const std::string& name) const;
    const std::vector<std::shared_ptr<TMXLayer>>& getLayers() const { return layers; }
    const TMXObjectGroup* objectGroupNamed(const std::string& name) const;
    const std::vector<TMXObjectGroup>& getObjectGroups() const { return objectGroups; }
    const std::vector<std::shared_ptr<const TMXTilesetInfo>>& getTilesets() const { return tilesets; }
    const std::map<std::string, std::string>& getProperties() const { return properties; }

private:
    // Makes the layers' nodes and loads the tile pictures, next to `directory`.
    void build(TMXMapReader::Map read, const std::string& directory);

    Size mapSize;
    Size tileSize;
    std::vector<std::shared_ptr<TMXLayer>> layers;
    std::vector<TMXObjectGroup> objectGroups;
    std::vector<std::shared_ptr<const TMXTilesetInfo>> tilesets;
    std::map<std::string, std::string> properties;
};

} // namespace quorvane
