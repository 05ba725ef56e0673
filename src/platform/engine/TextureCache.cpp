#include "platform/engine/TextureCache.h"

#include <spdlog/spdlog.h>

#include "platform/foundation/FileLocations.h"

namespace quorvane {

namespace {
std::unique_ptr<TextureCache>& sharedCache()
{
    static std::unique_ptr<TextureCache> cache = std::make_unique<TextureCache>();
    return cache;
}
} // namespace

TextureCache& TextureCache::getSharedInstance()
{
    return *sharedCache();
}

void TextureCache::resetSharedInstance()
{
    sharedCache() = std::make_unique<TextureCache>();
}

std::string TextureCache::standardizePath(const std::string& path)
{
    return std::filesystem::path(path).lexically_normal().generic_string();
}

std::optional<std::filesystem::path> TextureCache::fullPathForFilename(const std::string& path)
{
    if (path.empty()) {
        return std::nullopt;
    }
    std::filesystem::path candidate(path);
    if (candidate.is_relative()) {
        candidate = FileLocations::bundleRoot() / candidate;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(candidate, error)) {
        return std::nullopt;
    }
    return candidate;
}

std::shared_ptr<Texture2D> TextureCache::addImage(const std::string& path)
{
    const std::string key = standardizePath(path);
    if (auto found = textures.find(key); found != textures.end()) {
        return found->second;
    }
    const auto fullPath = fullPathForFilename(path);
    std::optional<Image> image;
    if (fullPath) {
        image = imageLoader ? imageLoader(path, *fullPath) : Image::loadFile(*fullPath);
    }
    if (!image || image->isEmpty()) {
        if (reportedFailures.insert(key).second) {
            spdlog::error("Texture not loaded, file missing or unreadable: {}", path);
        }
        return nullptr;
    }
    auto texture = Texture2D::create(std::move(*image), defaultContentScale);
    textures[key] = texture;
    return texture;
}

std::shared_ptr<Texture2D> TextureCache::addImage(const Image& image, const std::string& key)
{
    if (image.isEmpty()) {
        return nullptr;
    }
    auto texture = Texture2D::create(image, defaultContentScale);
    textures[standardizePath(key)] = texture;
    return texture;
}

std::shared_ptr<Texture2D> TextureCache::textureForKey(const std::string& key) const
{
    const auto found = textures.find(standardizePath(key));
    return found == textures.end() ? nullptr : found->second;
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    textures.erase(standardizePath(key));
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.use_count() == 1) {
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures()
{
    textures.clear();
}

void TextureCache::setImageLoader(ImageLoader loader)
{
    imageLoader = std::move(loader);
}

} // namespace quorvane
