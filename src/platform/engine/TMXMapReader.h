#pragma once
// Reads the text of a TMX file (the map editor's XML format; orthogonal
// maps, tile data as CSV, uncompressed base64 or XML) into plain values: the
// map and tile sizes, tile sets, layers with their tile ids, object groups
// and properties. TMXTiledMap makes nodes and textures of them; kept apart
// so the reading of outside bytes runs without the engine. A malformed or
// oversized map is refused with a reason, never half read.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Size.h"
#include "platform/engine/TMXObjectGroup.h"

namespace quorvane {

class XmlElement;

class TMXMapReader {
public:
    // Maps larger than this many tiles a layer are refused.
    static constexpr long kMaxTiles = 1 << 20;
    // The high bits of a tile id that flip or turn the tile, not name it.
    static constexpr std::uint32_t kFlipMask = 0xE0000000u;

    struct Tileset {
        std::string name;
        std::uint32_t firstGid = 1;
        Size tileSize;
        int spacing = 0;
        int margin = 0;
        // As the file gives it; empty without an image.
        std::string imageSource;
        bool hasImage = false;
    };

    struct Layer {
        std::string name;
        int columns = 0;
        int rows = 0;
        // columns x rows ids, row by row from the top.
        std::vector<std::uint32_t> gids;
        // Index in the map's tile sets; none when the map has none.
        std::optional<std::size_t> tileset;
        bool visible = true;
        double opacity = 1.0;
    };

    struct Map {
        // In tiles.
        Size mapSize;
        // In points.
        Size tileSize;
        std::map<std::string, std::string> properties;
        std::vector<Tileset> tilesets;
        // In file order, which is drawing order.
        std::vector<Layer> layers;
        std::vector<TMXObjectGroup> objectGroups;
    };

    // The map of TMX text, or nullopt with `error` set.
    static std::optional<Map> read(const std::string& xml, std::string& error);

private:
    static bool readMap(const XmlElement& root, Map& map, std::string& error);
    static bool readTileset(const XmlElement& element, Map& map, std::string& error);
    static bool readLayer(const XmlElement& element, Map& map, std::string& error);
    static bool readObjectGroup(const XmlElement& element, Map& map, std::string& error);
};

} // namespace quorvane
