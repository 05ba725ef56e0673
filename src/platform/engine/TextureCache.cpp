/*
 * Resolves, decodes and caches textures in a map keyed by the normalised path, each entry stamped
 * by a counter that rises on every lookup or store. addImage(path) answers a cached texture, or
 * finds the file, reads PVR files itself, hands any other file to the replaceable loader or
 * Image::loadFile, then stores the result; each failing key is logged once. Purges sort idle
 * entries by that counter and keep the newest that fit the budget. Files outside the bundle are
 * charged to one shared decode budget through limitsFor.
 */
#include "platform/engine/TextureCache.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/engine/PvrReader.h"
#include "platform/foundation/FileLocations.h"

namespace quorvane {

namespace {
std::unique_ptr<TextureCache>& sharedTextureCache()
{
    static std::unique_ptr<TextureCache> cache = std::make_unique<TextureCache>();
    return cache;
}
} // namespace

TextureCache& TextureCache::getSharedInstance()
{
    return *sharedTextureCache();
}

void TextureCache::resetSharedInstance()
{
    sharedTextureCache() = std::make_unique<TextureCache>();
}

std::string TextureCache::standardizePath(const std::string& path)
{
    // Normalising lets "a/./b.png" and "a/b.png" share one entry; the path is not made absolute,
    // so a relative path and an absolute path to the same file stay two keys.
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

bool TextureCache::isInBundle(const std::filesystem::path& fullPath)
{
    if (fullPath.is_relative()) {
        return true;
    }
    std::error_code error;
    const auto root = std::filesystem::absolute(FileLocations::bundleRoot(), error).lexically_normal();
    if (error) {
        return false;
    }
    const auto file = fullPath.lexically_normal();
    // The root must be a prefix of the file's parts and the file needs at least one more part:
    // with root /b, /b/x.png is in, while /b alone and /bb/x.png are not.
    const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    // A root written with a trailing separator ends in an empty part.
    return (rootEnd == root.end() || (std::next(rootEnd) == root.end() && rootEnd->empty())) && fileAt != file.end();
}

ImageLimits TextureCache::limitsFor(const std::filesystem::path& fullPath)
{
    ImageLimits limits;
    if (!isInBundle(fullPath)) {
        limits.budget = &outsideBudget;
    }
    return limits;
}

std::shared_ptr<Texture2D> TextureCache::addImage(const std::string& path)
{
    const std::string key = standardizePath(path);
    // A hit refreshes the entry's stamp so that purges rank it as recent.
    if (auto found = textures.find(key); found != textures.end()) {
        found->second.lastUse = ++useClock;
        return found->second.texture;
    }
    const auto fullPath = fullPathForFilename(path);
    std::optional<Image> image;
    // Why a PVR file was refused; other loaders log their own reasons.
    std::string problem;
    if (fullPath && PvrReader::containerFor(fullPath->string())) {
        // PVR textures are the engine's own; the replaceable loader never sees them.
        image = loadPvr(*fullPath, problem);
    } else if (fullPath) {
        // The loader gets both the requested path and the resolved one; without a loader,
        // Image::loadFile decodes under the limits for that path.
        image = imageLoader ? imageLoader(path, *fullPath) : Image::loadFile(*fullPath, limitsFor(*fullPath));
    }
    // An empty image counts as a failure too. reportedFailures makes each key log only once, but
    // nothing is cached, so every later call tries to load again and answers nullptr.
    if (!image || image->isEmpty()) {
        if (reportedFailures.insert(key).second) {
            spdlog::error("Texture not loaded, file missing or unreadable: {}{}", path,
                          problem.empty() ? "" : " (" + problem + ")");
        }
        return nullptr;
    }
    return store(key, Texture2D::create(std::move(*image), defaultContentScale), true);
}

std::optional<Image> TextureCache::loadPvr(const std::filesystem::path& fullPath, std::string& problem)
{
    auto picture = PvrReader::loadFile(fullPath, problem);
    if (!picture) {
        return std::nullopt;
    }
    // Bounded to 64 MB by the reader already; the run's budget is charged after.
    if (const auto limits = limitsFor(fullPath);
        limits.budget && !limits.budget->take(picture->width, picture->height)) {
        problem = "its " + std::to_string(picture->width) + "x" + std::to_string(picture->height)
            + " pixels exceed what is left of this run's budget for pictures from outside the bundle";
        return std::nullopt;
    }
    // The reader's pixels are tightly packed RGBA, so the pitch is width * 4.
    return Image::fromRgba(picture->rgba.data(), picture->width, picture->height, picture->width * 4);
}

std::shared_ptr<Texture2D> TextureCache::addImage(const Image& image, const std::string& key)
{
    if (image.isEmpty()) {
        return nullptr;
    }
    // Stored with keptWhenIdle false, so the first purge after nothing else holds it drops it
    // whatever the budget.
    return store(standardizePath(key), Texture2D::create(image, defaultContentScale), false);
}

std::shared_ptr<Texture2D> TextureCache::addTexture(std::shared_ptr<Texture2D> texture, const std::string& key)
{
    if (!texture) {
        return nullptr;
    }
    return store(standardizePath(key), std::move(texture), true);
}

std::shared_ptr<Texture2D> TextureCache::store(const std::string& key, std::shared_ptr<Texture2D> texture,
                                               bool keptWhenIdle)
{
    // Assignment replaces any earlier entry under the key; a replaced texture still held elsewhere
    // stays alive for its holders.
    textures[key] = Entry{texture, ++useClock, keptWhenIdle};
    return texture;
}

std::shared_ptr<Texture2D> TextureCache::textureForKey(const std::string& key) const
{
    const auto found = textures.find(standardizePath(key));
    if (found == textures.end()) {
        return nullptr;
    }
    found->second.lastUse = ++useClock;
    return found->second.texture;
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    textures.erase(standardizePath(key));
}

void TextureCache::removeUnusedTextures()
{
    removeUnusedTexturesBeyond(idleBudgetBytes);
}

void TextureCache::removeAllUnusedTextures()
{
    removeUnusedTexturesBeyond(0);
}

void TextureCache::removeUnusedTexturesBeyond(std::size_t keptBytes)
{
    // A texture still held counts as used now: what was on screen until the
    // last purge outranks what was idle already then.
    const std::uint64_t now = ++useClock;
    std::vector<std::map<std::string, Entry>::iterator> idle;
    for (auto it = textures.begin(); it != textures.end();) {
        // A use count above 1 means something besides the cache holds the texture, and such
        // entries are never dropped here.
        if (it->second.texture.use_count() > 1) {
            it->second.lastUse = now;
            ++it;
        } else if (it->second.keptWhenIdle) {
            idle.push_back(it++);
        } else {
            it = textures.erase(it);
        }
    }
    // Newest first; a stable sort keeps entries with equal stamps in key order.
    std::stable_sort(idle.begin(), idle.end(),
                     [](const auto& a, const auto& b) { return a->second.lastUse > b->second.lastUse; });
    std::size_t kept = 0;
    for (const auto& it : idle) {
        const std::size_t bytes = bytesOf(*it->second.texture);
        // Written as keptBytes - kept, which cannot underflow because kept never exceeds
        // keptBytes. With 16 MB and idle entries of 10, 8 and 5 MB, the 10 MB entry is kept, the 8
        // MB entry is dropped and the 5 MB entry is kept.
        if (bytes <= keptBytes - kept) {
            kept += bytes;
            // The back end's copy is as large as the pixels again; it is made
            // anew from them if the texture is drawn again.
            it->second.texture->setBackendHandle(nullptr, nullptr);
        } else {
            // Erasing here leaves the other collected iterators valid, since each points at a
            // distinct map entry and std::map erase invalidates only the erased one.
            textures.erase(it);
        }
    }
}

std::size_t TextureCache::getTextureBytes() const
{
    std::size_t total = 0;
    for (const auto& [key, entry] : textures) {
        total += bytesOf(*entry.texture);
    }
    return total;
}

std::size_t TextureCache::bytesOf(const Texture2D& texture)
{
    return static_cast<std::size_t>(texture.getPixelsWide()) * static_cast<std::size_t>(texture.getPixelsHigh()) * 4;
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
