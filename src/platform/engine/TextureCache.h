#pragma once
// Loads each image file once and keeps its texture under the path it was
// asked for, until purged. Relative paths are resolved in the bundle. A file
// that is missing or unreadable logs one line and answers nullptr, so the
// caller gets an empty sprite rather than a crash. The decoding step can be
// replaced (the shell keeps PNG copies of decoded WebP art).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/engine/Image.h"
#include "platform/engine/Texture2D.h"

namespace quorvane {

class TextureCache {
public:
    // Decodes the file found at `fullPath` for the request `path`.
    using ImageLoader =
        std::function<std::optional<Image>(const std::string& path, const std::filesystem::path& fullPath)>;

    static TextureCache& getSharedInstance();
    // Tests: drops every texture, the loader and the remembered failures.
    static void resetSharedInstance();

    // The cached texture of the file, loading it on first use; nullptr when
    // the file cannot be found or decoded.
    std::shared_ptr<Texture2D> addImage(const std::string& path);
    // Caches a texture made from `image` under `key`, replacing any earlier one.
    std::shared_ptr<Texture2D> addImage(const Image& image, const std::string& key);
    std::shared_ptr<Texture2D> textureForKey(const std::string& key) const;

    void removeTextureForKey(const std::string& key);
    // Drops the textures nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t getTextureCount() const { return textures.size(); }

    // An absolute path as it is, a relative one under the bundle root; nullopt
    // when no file is there.
    static std::optional<std::filesystem::path> fullPathForFilename(const std::string& path);
    // The key a path is cached under (lexically normalised).
    static std::string standardizePath(const std::string& path);

    void setImageLoader(ImageLoader loader);
    void setDefaultContentScale(double scale) { defaultContentScale = scale; }

private:
    std::map<std::string, std::shared_ptr<Texture2D>> textures;
    std::set<std::string> reportedFailures;
    ImageLoader imageLoader;
    double defaultContentScale = 1.0;
};

} // namespace quorvane
