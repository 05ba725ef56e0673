/*
 * Resolves the game's font names to installed free font files and turns size presets into sizes
 * for the current device. installFontTable registers fontFileFor with the shared font cache.
 * fontFileFor looks the name up in the fixed 26-entry table and resolves its family and style
 * through SystemFonts, falling back by style when a family is missing and warning once per such
 * family. The size helpers convert fixed unit presets through QuorvaneUtil, and
 * equivalentFontSizeForDevice scales by the view width.
 */
#include "shell/media/FontUtil.h"

#include <array>
#include <string_view>
#include <utility>

#include <spdlog/spdlog.h>

#include "data/util/QuorvaneUtil.h"
#include "platform/engine/Director.h"
#include "platform/engine/FontCache.h"
#include "platform/engine/SystemFonts.h"

namespace quorvane {

namespace {
// A free font by fontconfig family and style, from Debian's fonts-quicksand,
// fonts-comic-neue and fonts-dejavu-core.
struct FreeFont {
    // The family and style strings passed to SystemFonts::find for an exact installed match.
    const char* family;
    const char* style;
};
constexpr FreeFont QuicksandBold{"Quicksand", "Bold"};
constexpr FreeFont QuicksandMedium{"Quicksand Medium", "Regular"};
constexpr FreeFont ComicNeueRegular{"Comic Neue", "Regular"};
constexpr FreeFont ComicNeueBold{"Comic Neue", "Bold"};
constexpr FreeFont DejaVuSans{"DejaVu Sans", "Book"};
constexpr FreeFont DejaVuSansBold{"DejaVu Sans", "Bold"};
constexpr FreeFont DejaVuSansBoldOblique{"DejaVu Sans", "Bold Oblique"};
constexpr FreeFont DejaVuSansCondensedOblique{"DejaVu Sans", "Condensed Oblique"};
constexpr FreeFont DejaVuSansMonoBold{"DejaVu Sans Mono", "Bold"};
constexpr FreeFont DejaVuSerif{"DejaVu Serif", "Book"};

// Rounded Quicksand for headings and numbers, the hand-written Comic Neue
// for story, button and playful display text, DejaVu for the rest.
constexpr std::array<std::pair<std::string_view, FreeFont>, 26> FontTable{{
    {FontUtil::HeaderFont, QuicksandBold},
    {FontUtil::HeaderFontMedium, QuicksandMedium},
    {FontUtil::NumberFont, QuicksandBold},
    {FontUtil::ScoreFont, QuicksandBold},
    {FontUtil::TimerFont, DejaVuSansMonoBold},
    {FontUtil::StoryFont, ComicNeueRegular},
    {FontUtil::ButtonFont, ComicNeueBold},
    {FontUtil::ModeFont, ComicNeueBold},
    {FontUtil::LatoRegularFont, DejaVuSans},
    {FontUtil::LatoFont, DejaVuSans},
    {FontUtil::SysFont, DejaVuSans},
    {FontUtil::ParentalGateFont, DejaVuSans},
    {FontUtil::AppNameFont, ComicNeueBold},
    {FontUtil::MapFont, ComicNeueBold},
    {FontUtil::RobotoCondensedLightItalic, DejaVuSansCondensedOblique},
    {FontUtil::LatoBoldFont, DejaVuSansBold},
    {FontUtil::LatoBlackFont, QuicksandBold},
    {FontUtil::UbuntuBoldItalic, DejaVuSansBoldOblique},
    {FontUtil::EbgAramondRegular, DejaVuSerif},
    {"Orbitron-Bold", QuicksandBold},
    // The characters' speech (Dovu's "Chalkboard-Bold" is the button font).
    {"MarkerFelt-Wide", ComicNeueBold},
    {"Creepster-Regular", DejaVuSansBoldOblique},
    {"EquinoxLetPlain", DejaVuSerif},
    {"Akron-Sans-NBP", QuicksandBold},
    // The parents' report views: the learner button, row labels, italic notes.
    {"Lato-Bold", DejaVuSansBold},
    {"Lato-MediumItalic", DejaVuSansCondensedOblique},
}};
} // namespace

int FontUtil::largerFontSize()
{
    // Each size preset goes through the shared QuorvaneUtil, so its result follows the current
    // device's screen units.
    return QuorvaneUtil::getSharedInstance().unitToFontSize(LargerFontUnits);
}

int FontUtil::largeFontSize()
{
    return QuorvaneUtil::getSharedInstance().unitToFontSize(LargeFontUnits);
}

int FontUtil::mediumFontSize()
{
    return QuorvaneUtil::getSharedInstance().unitToFontSize(MediumFontUnits);
}

int FontUtil::smallFontSize()
{
    return QuorvaneUtil::getSharedInstance().unitToFontSize(SmallFontUnits);
}

int FontUtil::candyFontSize()
{
    return QuorvaneUtil::getSharedInstance().unitToFontSize(CandyFontUnits);
}

int FontUtil::mapFontSize()
{
    return QuorvaneUtil::getSharedInstance().unitToFontSize(MapFontUnits);
}

int FontUtil::buttonSizePixels()
{
    // Uses the pixel conversion rather than the font-size one.
    return QuorvaneUtil::getSharedInstance().unitToPixelSize(ButtonSizeUnits);
}

float FontUtil::equivalentFontSizeForDevice(float size)
{
    const double width = Director::getSharedInstance().getWinSize().width;
    // Linear in the view width: size 20 becomes 15 on a 768-wide view and 40 on a 2048-wide one.
    return static_cast<float>(static_cast<double>(size) * width / ReferenceViewWidth);
}

std::optional<std::filesystem::path> FontUtil::fontFileFor(const std::string& fontName)
{
    // A linear, case-sensitive scan where the first exact match wins; names ending in .ttf are
    // matched as whole strings too.
    for (const auto& [name, font] : FontTable) {
        if (name == fontName) {
            return freeFontFile(font.family, font.style);
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> FontUtil::freeFontFile(const std::string& family, const std::string& style)
{
    if (auto file = SystemFonts::find(family, style)) {
        return file;
    }
    // insert reports true only the first time a family is added, so the static set limits the
    // warning to once per missing family for the whole run.
    if (missingFamilies.insert(family).second) {
        spdlog::warn("The font family '{}' is not installed; using {}", family, SystemFonts::kFallbackFamily);
    }
    // Falls back by style alone; that lookup may itself return nullopt.
    return SystemFonts::fallback(style);
}

void FontUtil::installFontTable()
{
    // A plain function pointer is registered, so resolution needs no FontUtil object; it uses only
    // the table and missingFamilies.
    FontCache::getSharedInstance().setFontResolver(&FontUtil::fontFileFor);
}

} // namespace quorvane
