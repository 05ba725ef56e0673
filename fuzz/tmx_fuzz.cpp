// The XML and tile map readers on arbitrary text. A document the XML reader
// accepts has named elements nested within its limit and finite numeric
// attributes; a map the TMX reader accepts is whole: every layer holds
// exactly its columns x rows tile ids within the tile limit and names an
// existing tile set, tile sets start at a valid id with a positive tile
// size, and every size and position is finite. A refusal says why.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/engine/TMXMapReader.h"
#include "platform/engine/XmlElement.h"

namespace {

using quorvane::TMXMapReader;
using quorvane::XmlElement;

constexpr std::uint32_t kLargestFirstGid = 0x1FFFFFFF;

void finite(double value)
{
    if (!std::isfinite(value)) {
        std::abort();
    }
}

void walk(const XmlElement& element, std::size_t depth)
{
    if (depth > XmlElement::kMaxDepth || element.getName().empty()) {
        std::abort();
    }
    for (const char* key : {"width", "height", "x", "y", "gid", "firstgid", "opacity"}) {
        if (const auto number = element.numberAttribute(key)) {
            finite(*number);
            if (!element.hasAttribute(key)) {
                std::abort();
            }
        }
    }
    for (const XmlElement& child : element.getChildren()) {
        if (element.child(child.getName()) == nullptr) {
            std::abort();
        }
        walk(child, depth + 1);
    }
}

void checkMap(const TMXMapReader::Map& map)
{
    finite(map.mapSize.width);
    finite(map.mapSize.height);
    if (map.mapSize.width < 0 || map.mapSize.height < 0 || map.tileSize.width <= 0 || map.tileSize.height <= 0
        || map.mapSize.width * map.mapSize.height > static_cast<double>(TMXMapReader::kMaxTiles)) {
        std::abort();
    }
    finite(map.tileSize.width);
    finite(map.tileSize.height);
    // The map node's size in points.
    finite(map.mapSize.width * map.tileSize.width);
    finite(map.mapSize.height * map.tileSize.height);
    for (const auto& tileset : map.tilesets) {
        if (tileset.firstGid < 1 || tileset.firstGid > kLargestFirstGid || !(tileset.tileSize.width > 0)
            || !(tileset.tileSize.height > 0)) {
            std::abort();
        }
        finite(tileset.tileSize.width);
        finite(tileset.tileSize.height);
    }
    for (const auto& layer : map.layers) {
        if (layer.columns < 0 || layer.rows < 0
            || static_cast<long>(layer.columns) * layer.rows > TMXMapReader::kMaxTiles
            || layer.gids.size() != static_cast<std::size_t>(layer.columns) * static_cast<std::size_t>(layer.rows)) {
            std::abort();
        }
        if (layer.tileset.has_value() != !map.tilesets.empty()
            || (layer.tileset && *layer.tileset >= map.tilesets.size())) {
            std::abort();
        }
        finite(layer.opacity);
    }
    for (const auto& group : map.objectGroups) {
        for (const auto& object : group.getObjects()) {
            finite(object.x);
            finite(object.y);
            finite(object.width);
            finite(object.height);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto root = XmlElement::parse(text, error);
    if (!root) {
        if (error.empty()) {
            std::abort();
        }
    } else {
        walk(*root, 1);
    }
    error.clear();
    const auto map = TMXMapReader::read(text, error);
    if (!map) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    if (!root) {
        std::abort();
    }
    checkMap(*map);
    return 0;
}
