#pragma once
// Loads each image file once and keeps its texture under the path it was
// asked for, until purged. Relative paths are resolved in the bundle. A file
// that is missing or unreadable logs one line and answers nullptr, so the
// caller gets an empty sprite rather than a crash. PVR textures (".pvr",
// ".pvr.gz", ".pvr.ccz", in any case) are read by PvrReader; for every other
// file the decoding step can be replaced (the shell keeps PNG copies of
// decoded WebP art). Purging keeps
// the most recently used idle textures within a memory budget, so the next
// board does not decode again what the last one showed; one-off pictures
// cached from images in memory (screen backdrops) are dropped once idle.
// Pictures from outside the bundle share one budget of decoded bytes a run.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/engine/DecodeBudget.h"
#include "platform/engine/Image.h"
#include "platform/engine/Texture2D.h"

namespace quorvane {

class TextureCache {
public:
    // Decodes the file found at `fullPath` for the request `path`.
    using ImageLoader =
        std::function<std::optional<Image>(const std::string& path, const std::filesystem::path& fullPath)>;

    // Pixel bytes of idle textures a purge may keep. A board's art (land
    // rows, candies, background, characters) is about 8 MB, so the last
    // board's art and as much again stay; anything older is freed.
    static constexpr std::size_t kDefaultIdleBudgetBytes = 16u * 1024u * 1024u;

    // Decoded bytes that pictures from outside the bundle may cost in one
    // run: the PNG copies of the art in the data folder (the loader's), and
    // files asked for by a path outside the bundle. The bundle's 102 WebP
    // files decode to 77 MB, so every copy read once fits and many again;
    // once it is spent the loader decodes the bundle's own pictures instead.
    static constexpr std::uint64_t kOutsideDecodeBudgetBytes = 128u * 1024u * 1024u;

    static TextureCache& getSharedInstance();
    // Tests: drops every texture, the loader and the remembered failures.
    static void resetSharedInstance();

    // The cached texture of the file, loading it on first use; nullptr when
    // the file cannot be found or decoded.
    std::shared_ptr<Texture2D> addImage(const std::string& path);
    // Caches a texture made from `image` under `key`, replacing any earlier
    // one. Purges drop it as soon as nothing holds it.
    std::shared_ptr<Texture2D> addImage(const Image& image, const std::string& key);
    // Caches a texture made elsewhere (a shape at its own content scale) under
    // `key`, replacing any earlier one; answers the texture. Kept idle within
    // the budget, as loaded files are.
    std::shared_ptr<Texture2D> addTexture(std::shared_ptr<Texture2D> texture, const std::string& key);
    std::shared_ptr<Texture2D> textureForKey(const std::string& key) const;

    void removeTextureForKey(const std::string& key);
    // Drops the textures nothing but the cache holds, except the most
    // recently used files and made textures that fit in the idle budget
    // (newest first; one that would overflow it is dropped and older ones
    // may still fit).
    void removeUnusedTextures();
    // Drops every texture nothing but the cache holds, whatever the budget
    // (memory warnings).
    void removeAllUnusedTextures();
    void removeAllTextures();
    std::size_t getTextureCount() const { return textures.size(); }
    // Pixel bytes of every cached texture, in use or idle.
    std::size_t getTextureBytes() const;

    std::size_t getIdleBudgetBytes() const { return idleBudgetBytes; }
    void setIdleBudgetBytes(std::size_t bytes) { idleBudgetBytes = bytes; }

    // An absolute path as it is, a relative one under the bundle root; nullopt
    // when no file is there.
    static std::optional<std::filesystem::path> fullPathForFilename(const std::string& path);
    // The key a path is cached under (lexically normalised).
    static std::string standardizePath(const std::string& path);

    // Whether a file (a path fullPathForFilename answered) lies in the bundle.
    static bool isInBundle(const std::filesystem::path& fullPath);
    // What a file must keep to: nothing more for the bundle's, this run's
    // budget for any other.
    ImageLimits limitsFor(const std::filesystem::path& fullPath);
    DecodeBudget& getOutsideDecodeBudget() { return outsideBudget; }

    void setImageLoader(ImageLoader loader);
    void setDefaultContentScale(double scale) { defaultContentScale = scale; }

private:
    // A texture and when it was last asked for or seen in use (a counter, not
    // a time: only the order matters).
    struct Entry {
        std::shared_ptr<Texture2D> texture;
        mutable std::uint64_t lastUse = 0;
        // False for pictures from images in memory, which the cache could not
        // make again and whose callers use a new key each time.
        bool keptWhenIdle = true;
    };

    static std::size_t bytesOf(const Texture2D& texture);
    // A ".pvr", ".pvr.gz" or ".pvr.ccz" file through PvrReader; nullopt with
    // the reason in `problem`.
    std::optional<Image> loadPvr(const std::filesystem::path& fullPath, std::string& problem);
    std::shared_ptr<Texture2D> store(const std::string& key, std::shared_ptr<Texture2D> texture, bool keptWhenIdle);
    void removeUnusedTexturesBeyond(std::size_t keptBytes);

    std::map<std::string, Entry> textures;
    mutable std::uint64_t useClock = 0;
    std::size_t idleBudgetBytes = kDefaultIdleBudgetBytes;
    std::set<std::string> reportedFailures;
    ImageLoader imageLoader;
    DecodeBudget outsideBudget{kOutsideDecodeBudgetBytes};
    double defaultContentScale = 1.0;
};

} // namespace quorvane
