/*
 * Builds a map node from a TMX file or text. TMXMapReader checks and reads the text, then build
 * turns its tile sets into shared TMXTilesetInfo values with loaded textures, and its layers into
 * TMXLayer children in file order. Image paths in tile sets are resolved against the map file's
 * directory, and lookups by name return the first match.
 */
#include "platform/engine/TMXTiledMap.h"

#include <cctype>
#include <cstring>
#include <sstream>

#include <spdlog/spdlog.h>

#include "platform/engine/TMXMapReader.h"
#include "platform/engine/TextureCache.h"
#include "platform/foundation/FileLocations.h"

namespace quorvane {

std::shared_ptr<TMXTiledMap> TMXTiledMap::create(const std::string& path)
{
    const auto fullPath = TextureCache::fullPathForFilename(path);
    // A path that cannot be resolved or read is logged and gives nullptr.
    const auto text = fullPath ? FileLocations::readFile(*fullPath) : std::nullopt;
    if (!text) {
        spdlog::error("Tile map not found: {}", path);
        return nullptr;
    }
    std::string error;
    // The map file's own directory becomes the base for relative image sources.
    auto map = createWithXml(*text, fullPath->parent_path().string(), error);
    if (!map) {
        spdlog::error("Tile map {} not loaded: {}", path, error);
    }
    return map;
}

std::shared_ptr<TMXTiledMap> TMXTiledMap::createWithXml(const std::string& xml, const std::string& directory,
                                                        std::string& error)
{
    auto read = TMXMapReader::read(xml, error);
    if (!read) {
        return nullptr;
    }
    auto map = std::make_shared<TMXTiledMap>();
    // build runs only on a map the reader accepted, so it does no checks of its own.
    map->build(std::move(*read), directory);
    return map;
}

void TMXTiledMap::build(TMXMapReader::Map read, const std::string& directory)
{
    mapSize = read.mapSize;
    tileSize = read.tileSize;
    setContentSize(Size{mapSize.width * tileSize.width, mapSize.height * tileSize.height});
    properties = std::move(read.properties);
    for (const TMXMapReader::Tileset& info : read.tilesets) {
        auto tileset = std::make_shared<TMXTilesetInfo>();
        tileset->name = info.name;
        tileset->firstGid = info.firstGid;
        tileset->tileSize = info.tileSize;
        tileset->spacing = info.spacing;
        tileset->margin = info.margin;
        tileset->imageSource = info.imageSource;
        if (info.hasImage) {
            std::filesystem::path picture(info.imageSource);
            // An absolute image source is used as it is.
            if (picture.is_relative()) {
                picture = std::filesystem::path(directory) / picture;
            }
            tileset->texture = TextureCache::getSharedInstance().addImage(picture.string());
            // A tile set whose picture fails to load keeps a null texture, and its layers then
            // draw nothing.
            if (tileset->texture) {
                tileset->contentScale = tileset->texture->getContentScale();
            }
        }
        tilesets.push_back(std::move(tileset));
    }
    int z = 0;
    for (TMXMapReader::Layer& info : read.layers) {
        // The reader's index refers to the same list in the same order, so it points at this tile
        // set.
        std::shared_ptr<const TMXTilesetInfo> tileset = info.tileset ? tilesets[*info.tileset] : nullptr;
        auto layer = TMXLayer::create(info.name, info.columns, info.rows, std::move(info.gids), tileset, tileSize);
        layer->setVisible(info.visible);
        layer->setOpacity(info.opacity);
        layers.push_back(layer);
        // z rises with file order, so later layers draw over earlier ones.
        addChild(layer, z++);
    }
    objectGroups = std::move(read.objectGroups);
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
