/*
 * Turns font names into files and keeps one open SDL2_ttf font per file, pixel size and outline.
 * getFont resolves the name through fontPathFor, which remembers what resolveFontPath answered.
 * resolveFontPath tries, in turn, an absolute file, a file under the bundle root, the resolver, an
 * installed family, and finally the fallback. clear closes the open fonts and forgets resolved
 * names, and runs when the resolver changes or the cache is destroyed; resetSharedInstance
 * replaces the shared cache with a fresh one.
 */
#include "platform/engine/FontCache.h"

#include <algorithm>
#include <memory>

#include <spdlog/spdlog.h>

#include "platform/engine/SystemFonts.h"
#include "platform/foundation/FileLocations.h"

namespace quorvane {

namespace {
std::unique_ptr<FontCache>& sharedFontCache()
{
    static std::unique_ptr<FontCache> cache = std::make_unique<FontCache>();
    return cache;
}

bool isFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Font sizes beyond this are a caller's mistake; they would allocate huge glyph surfaces.
constexpr int kMaxPixelSize = 2048;
} // namespace

FontCache& FontCache::getSharedInstance()
{
    return *sharedFontCache();
}

void FontCache::resetSharedInstance()
{
    sharedFontCache() = std::make_unique<FontCache>();
}

FontCache::~FontCache()
{
    clear();
}

void FontCache::setFontResolver(FontResolver resolver)
{
    fontResolver = std::move(resolver);
    // Names resolved under the old resolver may map elsewhere now, so the cached paths and open
    // fonts are dropped.
    clear();
}

std::filesystem::path FontCache::resolveFontPath(const std::string& fontName)
{
    if (!fontName.empty()) {
        std::filesystem::path candidate(fontName);
        if (candidate.is_absolute() && isFile(candidate)) {
            return candidate;
        }
        if (candidate.is_relative() && isFile(FileLocations::bundleRoot() / candidate)) {
            return FileLocations::bundleRoot() / candidate;
        }
        if (fontResolver) {
            if (auto resolved = fontResolver(fontName); resolved && isFile(*resolved)) {
                return *resolved;
            }
        }
        // For "Serif:Bold" the family is "Serif" and the style "Bold"; with no colon, substr(0,
        // npos) takes the whole name and the style is empty.
        const std::size_t colon = fontName.find(':');
        const std::string family = fontName.substr(0, colon);
        const std::string style = colon == std::string::npos ? std::string() : fontName.substr(colon + 1);
        if (auto installed = SystemFonts::find(family, style)) {
            return *installed;
        }
        // reportedNames is never cleared, so each unknown name warns once for the life of this
        // cache.
        if (reportedNames.insert(fontName).second) {
            spdlog::warn("Font '{}' not found; using {}", fontName, SystemFonts::kFallbackFamily);
        }
    }
    return SystemFonts::fallback().value_or(std::filesystem::path());
}

const std::filesystem::path& FontCache::fontPathFor(const std::string& fontName)
{
    auto resolved = resolvedPaths.find(fontName);
    if (resolved == resolvedPaths.end()) {
        resolved = resolvedPaths.emplace(fontName, resolveFontPath(fontName)).first;
    }
    return resolved->second;
}

TTF_Font* FontCache::getFont(const std::string& fontName, int pixelSize, int outlinePixels)
{
    if (!ttfReady) {
        // SDL2_ttf is started only when nothing has started it yet; a failure leaves ttfReady
        // false, so the next call tries again.
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            spdlog::error("SDL2_ttf could not start: {}", TTF_GetError());
            return nullptr;
        }
        ttfReady = true;
    }
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // The outline is kept no thicker than the clamped size; for example, size 0 becomes 1, and an
    // outline of 5 then becomes 1.
    outlinePixels = std::clamp(outlinePixels, 0, pixelSize);
    const std::string path = fontPathFor(fontName).string();
    // Keyed by the resolved path rather than the name, so two names for the same file share one
    // open font.
    const auto key = std::make_tuple(path, pixelSize, outlinePixels);
    if (auto found = fonts.find(key); found != fonts.end()) {
        return found->second;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (font == nullptr) {
        spdlog::error("Could not open the font {}: {}", path, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontOutline(font, outlinePixels);
    fonts.emplace(key, font);
    return font;
}

void FontCache::clear()
{
    for (auto& [key, font] : fonts) {
        TTF_CloseFont(font);
    }
    fonts.clear();
    resolvedPaths.clear();
}

} // namespace quorvane
