#pragma once
// Opens TrueType fonts for labels (SDL2_ttf) and keeps them per file, pixel
// size and outline. A font name is a font file (absolute, or relative to the
// bundle), a family name that the replaceable resolver maps to a file (the
// shell's font table), or an installed family ("Family" or "Family:Style",
// found through fontconfig); anything else falls back to DejaVu Sans, logged
// once.
#include <SDL_ttf.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace quorvane {

class FontCache {
public:
    using FontResolver = std::function<std::optional<std::filesystem::path>(const std::string& fontName)>;

    static FontCache& getSharedInstance();
    static void resetSharedInstance();
    ~FontCache();

    void setFontResolver(FontResolver resolver);
    // The file a font name stands for (the fallback font when nothing matches;
    // empty when not even that is installed).
    std::filesystem::path resolveFontPath(const std::string& fontName);
    // resolveFontPath, asked once per name until the cache is cleared.
    const std::filesystem::path& fontPathFor(const std::string& fontName);
    // The open font, or nullptr when even the default cannot be opened.
    TTF_Font* getFont(const std::string& fontName, int pixelSize, int outlinePixels = 0);
    // Closes every open font.
    void clear();

private:
    FontResolver fontResolver;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;
    std::set<std::string> reportedNames;
    // Font names already resolved: a label's text changes without file look-ups.
    std::map<std::string, std::filesystem::path> resolvedPaths;
    bool ttfReady = false;
};

} // namespace quorvane
