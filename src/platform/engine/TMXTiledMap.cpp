#include "platform/engine/TMXTiledMap.h"

#include <cctype>
#include <cstring>
#include <sstream>

#include <spdlog/spdlog.h>

#include "platform/engine/TextureCache.h"
#include "platform/engine/XmlElement.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/FileLocations.h"

namespace quorvane {

namespace {

std::map<std::string, std::string> readProperties(const XmlElement& element)
{
    std::map<std::string, std::string> result;
    if (const XmlElement* list = element.child("properties")) {
        for (const auto& property : list->getChildren()) {
            if (property.getName() == "property") {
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
        if (start == std::string::npos) {
            continue;
        }
        const auto end = cell.find_last_not_of(" \t\r\n");
        const std::string number = cell.substr(start, end - start + 1);
        try {
            std::size_t used = 0;
            const unsigned long value = std::stoul(number, &used);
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

} // namespace

std::shared_ptr<TMXTiledMap> TMXTiledMap::create(const std::string& path)
{
    const auto fullPath = TextureCache::fullPathForFilename(path);
    const auto text = fullPath ? FileLocations::readFile(*fullPath) : std::nullopt;
    if (!text) {
        spdlog::error("Tile map not found: {}", path);
        return nullptr;
    }
    std::string error;
    auto map = createWithXml(*text, fullPath->parent_path().string(), error);
    if (!map) {
        spdlog::error("Tile map {} not loaded: {}", path, error);
    }
    return map;
}

std::shared_ptr<TMXTiledMap> TMXTiledMap::createWithXml(const std::string& xml, const std::string& directory,
                                                        std::string& error)
{
    const auto root = XmlElement::parse(xml, error);
    if (!root) {
        return nullptr;
    }
    auto map = std::make_shared<TMXTiledMap>();
    if (!map->load(*root, directory, error)) {
        return nullptr;
    }
    return map;
}

bool TMXTiledMap::load(const XmlElement& root, const std::string& directory, std::string& error)
{
    if (root.getName() != "map") {
        error = "the root element is not <map>";
        return false;
    }
    if (root.attribute("orientation", "orthogonal") != "orthogonal") {
        error = "only orthogonal maps are supported";
        return false;
    }
    const auto columns = root.numberAttribute("width");
    const auto rows = root.numberAttribute("height");
    const auto tileWidth = root.numberAttribute("tilewidth");
    const auto tileHeight = root.numberAttribute("tileheight");
    if (!columns || !rows || !tileWidth || !tileHeight || *columns < 0 || *rows < 0 || *tileWidth <= 0
        || *tileHeight <= 0 || *columns * *rows > static_cast<double>(kMaxTiles)) {
        error = "the map's size or tile size is missing or out of range";
        return false;
    }
    mapSize = Size{*columns, *rows};
    tileSize = Size{*tileWidth, *tileHeight};
    setContentSize(Size{mapSize.width * tileSize.width, mapSize.height * tileSize.height});
    properties = readProperties(root);
    for (const auto& element : root.getChildren()) {
        if (element.getName() == "tileset" && !loadTileset(element, directory, error)) {
            return false;
        }
    }
    int z = 0;
    for (const auto& element : root.getChildren()) {
        if (element.getName() == "layer") {
            if (!loadLayer(element, error)) {
                return false;
            }
            addChild(layers.back(), z++);
        } else if (element.getName() == "objectgroup") {
            loadObjectGroup(element);
        }
    }
    return true;
}

bool TMXTiledMap::loadTileset(const XmlElement& element, const std::string& directory, std::string& error)
{
    if (element.hasAttribute("source")) {
        error = "external tile sets are not supported";
        return false;
    }
    auto tileset = std::make_shared<TMXTilesetInfo>();
    tileset->name = element.attribute("name");
    const auto firstGid = element.numberAttribute("firstgid");
    const auto width = element.numberAttribute("tilewidth");
    const auto height = element.numberAttribute("tileheight");
    if (!firstGid || *firstGid < 1 || *firstGid > 0x1FFFFFFF || !width || !height || *width <= 0 || *height <= 0) {
        error = "tile set '" + tileset->name + "' has no valid first id or tile size";
        return false;
    }
    tileset->firstGid = static_cast<std::uint32_t>(*firstGid);
    tileset->tileSize = Size{*width, *height};
    tileset->spacing = static_cast<int>(element.numberAttribute("spacing").value_or(0));
    tileset->margin = static_cast<int>(element.numberAttribute("margin").value_or(0));
    if (const XmlElement* image = element.child("image")) {
        tileset->imageSource = image->attribute("source");
        std::filesystem::path picture(tileset->imageSource);
        if (picture.is_relative()) {
            picture = std::filesystem::path(directory) / picture;
        }
        tileset->texture = TextureCache::getSharedInstance().addImage(picture.string());
        if (tileset->texture) {
            tileset->contentScale = tileset->texture->getContentScale();
        }
    }
    tilesets.push_back(std::move(tileset));
    return true;
}

bool TMXTiledMap::loadLayer(const XmlElement& element, std::string& error)
{
    const std::string name = element.attribute("name");
    const int columns = static_cast<int>(element.numberAttribute("width").value_or(mapSize.width));
    const int rows = static_cast<int>(element.numberAttribute("height").value_or(mapSize.height));
    if (columns < 0 || rows < 0 || static_cast<long>(columns) * rows > kMaxTiles) {
        error = "layer '" + name + "' is too large";
        return false;
    }
    std::vector<std::uint32_t> gids;
    if (const XmlElement* data = element.child("data")) {
        const std::string encoding = data->attribute("encoding");
        if (data->hasAttribute("compression")) {
            error = "layer '" + name + "' is compressed; save maps uncompressed";
            return false;
        }
        bool read = true;
        if (encoding == "csv") {
            read = readCsv(data->getText(), gids, error);
        } else if (encoding == "base64") {
            read = readBase64(data->getText(), gids, error);
        } else {
            for (const auto& tile : data->getChildren()) {
                gids.push_back(static_cast<std::uint32_t>(tile.numberAttribute("gid").value_or(0)));
            }
        }
        if (!read) {
            error = "layer '" + name + "': " + error;
            return false;
        }
    }
    if (gids.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {
        error = "layer '" + name + "' holds " + std::to_string(gids.size()) + " tiles, not "
            + std::to_string(columns * rows);
        return false;
    }
    // The layer's tile set: the last one starting at or before its first tile.
    std::shared_ptr<const TMXTilesetInfo> tileset;
    std::uint32_t firstTile = 0;
    for (std::uint32_t gid : gids) {
        if ((gid & ~TMXLayer::kFlipMask) != 0) {
            firstTile = gid & ~TMXLayer::kFlipMask;
            break;
        }
    }
    for (const auto& candidate : tilesets) {
        if (candidate->firstGid <= firstTile || !tileset) {
            tileset = candidate;
        }
    }
    auto layer = TMXLayer::create(name, columns, rows, std::move(gids), tileset, tileSize);
    layer->setVisible(element.attribute("visible", "1") != "0");
    layer->setOpacity(element.numberAttribute("opacity").value_or(1.0));
    layers.push_back(std::move(layer));
    return true;
}

void TMXTiledMap::loadObjectGroup(const XmlElement& element)
{
    const double mapHeight = mapSize.height * tileSize.height;
    std::vector<TMXObjectGroup::Object> objects;
    for (const auto& child : element.getChildren()) {
        if (child.getName() != "object") {
            continue;
        }
        TMXObjectGroup::Object object;
        object.name = child.attribute("name");
        object.type = child.attribute("type");
        object.width = child.numberAttribute("width").value_or(0.0);
        object.height = child.numberAttribute("height").value_or(0.0);
        object.x = child.numberAttribute("x").value_or(0.0);
        // The editor measures y downwards from the top; the engine upwards from the bottom.
        object.y = mapHeight - child.numberAttribute("y").value_or(0.0) - object.height;
        object.properties = readProperties(child);
        objects.push_back(std::move(object));
    }
    objectGroups.emplace_back(element.attribute("name"), std::move(objects), readProperties(element));
}

std::shared_ptr<TMXLayer> TMXTiledMap::layerNamed(const std::string& name) const
{
    for (const auto& layer : layers) {
        if (layer->getLayerName() == name) {
            return layer;
        }
    }
    return nullptr;
}

const TMXObjectGroup* TMXTiledMap::objectGroupNamed(const std::string& name) const
{
    for (const auto& group : objectGroups) {
        if (group.getGroupName() == name) {
            return &group;
        }
    }
    return nullptr;
}

} // namespace quorvane
