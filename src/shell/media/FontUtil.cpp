#include "shell/media/FontUtil.h"

#include <array>
#include <string_view>
#include <utility>

#include "data/util/QuorvaneUtil.h"
#include "platform/engine/Director.h"
#include "platform/engine/FontCache.h"

namespace quorvane {

namespace {
// Debian's free fonts (fonts-quicksand, fonts-comic-neue, fonts-dejavu-core).
constexpr const char* QuicksandBold = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
constexpr const char* QuicksandMedium = "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf";
constexpr const char* ComicNeueRegular = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf";
constexpr const char* ComicNeueBold = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";
constexpr const char* DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* DejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* DejaVuSansBoldOblique = "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf";
constexpr const char* DejaVuSansCondensedOblique = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Oblique.ttf";
constexpr const char* DejaVuSansMonoBold = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
constexpr const char* DejaVuSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// Rounded Quicksand for headings and numbers, the hand-written Comic Neue
// for story, button and playful display text, DejaVu for the rest.
constexpr std::array<std::pair<std::string_view, const char*>, 17> FontTable{{
    {FontUtil::HeaderFont, QuicksandBold},
    {FontUtil::HeaderFontMedium, QuicksandMedium},
    {FontUtil::NumberFont, QuicksandBold},
    {FontUtil::ScoreFont, QuicksandBold},
    {FontUtil::TimerFont, DejaVuSansMonoBold},
    {FontUtil::StoryFont, ComicNeueRegular},
    {FontUtil::ButtonFont, ComicNeueBold},
    {FontUtil::ModeFont, ComicNeueBold},
    {FontUtil::LatoRegularFont, DejaVuSans},
    {FontUtil::SysFont, DejaVuSans},
    {FontUtil::ParentalGateFont, DejaVuSans},
    {FontUtil::AppNameFont, ComicNeueBold},
    {FontUtil::MapFont, ComicNeueBold},
    {FontUtil::RobotoCondensedLightItalic, DejaVuSansCondensedOblique},
    {FontUtil::LatoBoldFont, DejaVuSansBold},
    {FontUtil::UbuntuBoldItalic, DejaVuSansBoldOblique},
    {FontUtil::EbgAramondRegular, DejaVuSerif},
}};
} // namespace

int FontUtil::largerFontSize()
{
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
    return QuorvaneUtil::getSharedInstance().unitToPixelSize(ButtonSizeUnits);
}

float FontUtil::equivalentFontSizeForDevice(float size)
{
    const double width = Director::getSharedInstance().getWinSize().width;
    return static_cast<float>(static_cast<double>(size) * width / ReferenceViewWidth);
}

std::optional<std::filesystem::path> FontUtil::fontFileFor(const std::string& fontName)
{
    for (const auto& [name, file] : FontTable) {
        if (name == fontName) {
            return std::filesystem::path(file);
        }
    }
    return std::nullopt;
}

void FontUtil::installFontTable()
{
    FontCache::getSharedInstance().setFontResolver(&FontUtil::fontFileFor);
}

} // namespace quorvane
