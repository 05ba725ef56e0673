/*
 * Turns TMX text into a TMXMapReader::Map in one pass over a parsed XML tree, checking each number
 * before it is stored. readMap checks the map element and reads every tile set first, then layers
 * and object groups in file order, so a layer can pick its tile set from those already read. Each
 * step returns false with a message in `error` at the first bad value, and read then drops the
 * partial map. Sizes are bounded by kMaxTiles, kLargestTileSide, kLargestGap and
 * kLargestCoordinate so that later products and sums stay finite.
 */
#include "platform/engine/TMXMapReader.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

#include "platform/engine/XmlElement.h"
#include "platform/foundation/Base64.h"

namespace quorvane {

namespace {

std::map<std::string, std::string> readProperties(const XmlElement& element)
{
    std::map<std::string, std::string> result;
    if (const XmlElement* list = element.child("properties")) {
        for (const auto& property : list->getChildren()) {
            if (property.getName() == "property") {
                // A property's value comes from its value attribute, or from its text when that
                // attribute is absent; a repeated name keeps the last value.
                result[property.attribute("name")] = property.attribute("value", property.getText());
            }
        }
    }
    return result;
}

bool readCsv(const std::string& text, std::vector<std::uint32_t>& gids, std::string& error)
{
    std::stringstream in(text);
    std::string cell;
    while (std::getline(in, cell, ',')) {
        const auto start = cell.find_first_not_of(" \t\r\n");
        // Blank cells, as after a trailing comma or between line breaks, are skipped rather than
        // read as 0.
        if (start == std::string::npos) {
            continue;
        }
        const auto end = cell.find_last_not_of(" \t\r\n");
        const std::string number = cell.substr(start, end - start + 1);
        try {
            std::size_t used = 0;
            const unsigned long value = std::stoul(number, &used);
            // The whole trimmed cell must be one number that fits 32 bits; "12a" or "4294967296"
            // is refused through the same catch as stoul's own errors.
            if (used != number.size() || value > 0xFFFFFFFFul) {
                throw std::invalid_argument(number);
            }
            gids.push_back(static_cast<std::uint32_t>(value));
        } catch (const std::exception&) {
            error = "bad tile id '" + number + "'";
            return false;
        }
    }
    return true;
}

bool readBase64(const std::string& text, std::vector<std::uint32_t>& gids, std::string& error)
{
    std::string compact;
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            compact += c;
        }
    }
    const auto bytes = Base64::decode(compact);
    // Each id takes 4 bytes, so a byte count that is not a multiple of 4 is refused.
    if (!bytes || bytes->size() % 4 != 0) {
        error = "bad base64 tile data";
        return false;
    }
    for (std::size_t i = 0; i < bytes->size(); i += 4) {
        // Little-endian 32-bit ids.
        const auto* b = reinterpret_cast<const unsigned char*>(bytes->data() + i);
        gids.push_back(static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8)
                       | (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
    }
    return true;
}

// A whole number attribute within [least, most]: `fallback` when absent,
// nullopt when it is not a number or out of range (a double out of an int's
// range must not be cast).
std::optional<long long> wholeAttribute(const XmlElement& element, const char* key, double fallback, double least,
                                        double most)
{
    // An attribute that is present but not a number becomes least - 1, which the range check
    // refuses. NaN fails the check too, because every comparison with it is false.
    const double value = element.hasAttribute(key) ? element.numberAttribute(key).value_or(least - 1) : fallback;
    if (!(value >= least && value <= most)) {
        return std::nullopt;
    }
    // The cast truncates, so 3.7 becomes 3.
    return static_cast<long long>(value);
}

constexpr double kLargestGid = 4294967295.0;
// A tile is at most a picture's side (points or pixels), so the map's size
// in points stays finite.
constexpr double kLargestTileSide = 16384.0;

bool validTileSide(double side)
{
    return side > 0 && side <= kLargestTileSide;
}

// Far beyond the largest map (kMaxTiles tiles of kLargestTileSide), near
// enough that sums of positions and sizes stay finite.
constexpr double kLargestCoordinate = 1e12;

// A position or size in points: 0 when absent, nullopt when not a number or
// beyond kLargestCoordinate either way.
std::optional<double> coordinateAttribute(const XmlElement& element, const char* key)
{
    if (!element.hasAttribute(key)) {
        return 0.0;
    }
    const auto value = element.numberAttribute(key);
    if (!value || *value < -kLargestCoordinate || *value > kLargestCoordinate) {
        return std::nullopt;
    }
    return value;
}
// Spacing and margin are pixels of the tile picture, which has a bounded side.
constexpr double kLargestGap = 16384.0;

} // namespace

std::optional<TMXMapReader::Map> TMXMapReader::read(const std::string& xml, std::string& error)
{
    const auto root = XmlElement::parse(xml, error);
    if (!root) {
        return std::nullopt;
    }
    Map map;
    if (!readMap(*root, map, error)) {
        return std::nullopt;
    }
    return map;
}

bool TMXMapReader::readMap(const XmlElement& root, Map& map, std::string& error)
{
    if (root.getName() != "map") {
        error = "the root element is not <map>";
        return false;
    }
    // A missing orientation counts as orthogonal.
    if (root.attribute("orientation", "orthogonal") != "orthogonal") {
        error = "only orthogonal maps are supported";
        return false;
    }
    // The fallback of -1 lies below the least value of 0, so a map with no width or height is
    // refused.
    const auto columns = wholeAttribute(root, "width", -1, 0, kMaxTiles);
    const auto rows = wholeAttribute(root, "height", -1, 0, kMaxTiles);
    const auto tileWidth = root.numberAttribute("tilewidth");
    const auto tileHeight = root.numberAttribute("tileheight");
    // The product check bounds the whole map: 1024 by 1024 passes, while 1025 by 1024 does not.
    if (!columns || !rows || !tileWidth || !tileHeight || !validTileSide(*tileWidth) || !validTileSide(*tileHeight)
        || *columns * *rows > kMaxTiles) {
        error = "the map's size or tile size is missing or out of range";
        return false;
    }
    map.mapSize = Size{static_cast<double>(*columns), static_cast<double>(*rows)};
    map.tileSize = Size{*tileWidth, *tileHeight};
    map.properties = readProperties(root);
    // All tile sets are read before any layer, since readLayer looks up its tile set in
    // map.tilesets.
    for (const auto& element : root.getChildren()) {
        if (element.getName() == "tileset" && !readTileset(element, map, error)) {
            return false;
        }
    }
    for (const auto& element : root.getChildren()) {
        if (element.getName() == "layer") {
            if (!readLayer(element, map, error)) {
                return false;
            }
        } else if (element.getName() == "objectgroup" && !readObjectGroup(element, map, error)) {
            return false;
        }
    }
    return true;
}

bool TMXMapReader::readTileset(const XmlElement& element, Map& map, std::string& error)
{
    // A source attribute means the tile set lives in another file, which this reader does not
    // open.
    if (element.hasAttribute("source")) {
        error = "external tile sets are not supported";
        return false;
    }
    Tileset tileset;
    tileset.name = element.attribute("name");
    const auto firstGid = element.numberAttribute("firstgid");
    const auto width = element.numberAttribute("tilewidth");
    const auto height = element.numberAttribute("tileheight");
    // First ids above 0x1FFFFFFF would reach into the bits of kFlipMask.
    if (!firstGid || *firstGid < 1 || *firstGid > 0x1FFFFFFF || !width || !height || !validTileSide(*width)
        || !validTileSide(*height)) {
        error = "tile set '" + tileset.name + "' has no valid first id or tile size";
        return false;
    }
    tileset.firstGid = static_cast<std::uint32_t>(*firstGid);
    tileset.tileSize = Size{*width, *height};
    const auto spacing = wholeAttribute(element, "spacing", 0, 0, kLargestGap);
    const auto margin = wholeAttribute(element, "margin", 0, 0, kLargestGap);
    if (!spacing || !margin) {
        error = "tile set '" + tileset.name + "' has a bad spacing or margin";
        return false;
    }
    tileset.spacing = static_cast<int>(*spacing);
    tileset.margin = static_cast<int>(*margin);
    if (const XmlElement* image = element.child("image")) {
        tileset.imageSource = image->attribute("source");
        tileset.hasImage = true;
    }
    map.tilesets.push_back(std::move(tileset));
    return true;
}

bool TMXMapReader::readLayer(const XmlElement& element, Map& map, std::string& error)
{
    Layer layer;
    layer.name = element.attribute("name");
    // Layer width and height default to the map's, which readMap has already bounded.
    const auto columnCount = wholeAttribute(element, "width", map.mapSize.width, 0, kMaxTiles);
    const auto rowCount = wholeAttribute(element, "height", map.mapSize.height, 0, kMaxTiles);
    if (!columnCount || !rowCount || *columnCount * *rowCount > kMaxTiles) {
        error = "layer '" + layer.name + "' is too large or has a bad size";
        return false;
    }
    const int columns = static_cast<int>(*columnCount);
    const int rows = static_cast<int>(*rowCount);
    std::vector<std::uint32_t> gids;
    if (const XmlElement* data = element.child("data")) {
        const std::string encoding = data->attribute("encoding");
        // Any compression attribute is refused, whatever its value.
        if (data->hasAttribute("compression")) {
            error = "layer '" + layer.name + "' is compressed; save maps uncompressed";
            return false;
        }
        bool read = true;
        if (encoding == "csv") {
            read = readCsv(data->getText(), gids, error);
        } else if (encoding == "base64") {
            read = readBase64(data->getText(), gids, error);
        } else {
            // With no known encoding, each child element counts as one tile, and a child without a
            // gid counts as id 0.
            for (const auto& tile : data->getChildren()) {
                const auto gid = wholeAttribute(tile, "gid", 0, 0, kLargestGid);
                if (!gid) {
                    error = "bad tile id '" + tile.attribute("gid") + "'";
                    read = false;
                    break;
                }
                gids.push_back(static_cast<std::uint32_t>(*gid));
            }
        }
        if (!read) {
            // The reason from the decoder is prefixed with the layer's name.
            error = "layer '" + layer.name + "': " + error;
            return false;
        }
    }
    // An absent data element leaves no ids, which passes only for a layer of 0 tiles.
    if (gids.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {
        error = "layer '" + layer.name + "' holds " + std::to_string(gids.size()) + " tiles, not "
            + std::to_string(columns * rows);
        return false;
    }
    // The layer's tile set: the last one starting at or before its first tile.
    std::uint32_t firstTile = 0;
    for (std::uint32_t gid : gids) {
        if ((gid & ~kFlipMask) != 0) {
            firstTile = gid & ~kFlipMask;
            break;
        }
    }
    // Index 0 is taken first, whatever its first id, then replaced by each later tile set that
    // starts at or before the first non-empty tile. With first ids 1 and 65 and a first tile of
    // 70, the layer takes index 1; a layer of only empty tiles keeps index 0.
    for (std::size_t i = 0; i < map.tilesets.size(); ++i) {
        if (map.tilesets[i].firstGid <= firstTile || !layer.tileset) {
            layer.tileset = i;
        }
    }
    layer.columns = columns;
    layer.rows = rows;
    layer.gids = std::move(gids);
    layer.visible = element.attribute("visible", "1") != "0";
    layer.opacity = element.numberAttribute("opacity").value_or(1.0);
    map.layers.push_back(std::move(layer));
    return true;
}

bool TMXMapReader::readObjectGroup(const XmlElement& element, Map& map, std::string& error)
{
    // The map's height in points, against which each object's y is flipped.
    const double mapHeight = map.mapSize.height * map.tileSize.height;
    std::vector<TMXObjectGroup::Object> objects;
    for (const auto& child : element.getChildren()) {
        if (child.getName() != "object") {
            continue;
        }
        TMXObjectGroup::Object object;
        object.name = child.attribute("name");
        object.type = child.attribute("type");
        const auto x = coordinateAttribute(child, "x");
        const auto y = coordinateAttribute(child, "y");
        const auto width = coordinateAttribute(child, "width");
        const auto height = coordinateAttribute(child, "height");
        if (!x || !y || !width || !height) {
            error = "object '" + object.name + "' has a bad position or size";
            return false;
        }
        object.width = *width;
        object.height = *height;
        object.x = *x;
        // The editor measures y downwards from the top; the engine upwards from the bottom.
        object.y = mapHeight - *y - object.height;
        object.properties = readProperties(child);
        objects.push_back(std::move(object));
    }
    // The group is stored only after every object has passed, so an error leaves no partial group.
    map.objectGroups.emplace_back(element.attribute("name"), std::move(objects), readProperties(element));
    return true;
}

} // namespace quorvane
