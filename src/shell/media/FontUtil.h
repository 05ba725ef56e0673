#pragma once
// The catalogue of the game's fonts and font sizes: every screen asks here
// for a font name by role and a size by preset, so one change reaches every
// screen. The names are those the game's art was designed with; the one table
// in FontUtil.cpp maps each to the family and style of the free font that
// stands in for it, found through fontconfig, and installFontTable() hands
// that table to the engine's font cache.
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace quorvane {

class FontUtil {
public:
    static constexpr const char* HeaderFont = "BurbankBigRegular-Bold";
    static constexpr const char* HeaderFontMedium = "BurbankBigRegular-Medium";
    static constexpr const char* NumberFont = "Ubuntu-Bold";
    static constexpr const char* ScoreFont = "Prototype";
    static constexpr const char* TimerFont = "Digital-7";
    static constexpr const char* StoryFont = "ArchitectsDaughter";
    static constexpr const char* ButtonFont = "Chalkboard-Bold";
    static constexpr const char* ModeFont = "Grinched";
    static constexpr const char* LatoRegularFont = "Lato-Regular";
    // The family name the grade selector asks for.
    static constexpr const char* LatoFont = "Lato";
    static constexpr const char* SysFont = "saru (sRB)";
    static constexpr const char* ParentalGateFont = "Swiss 721";
    static constexpr const char* AppNameFont = "WILD3 Infected Hurt";
    static constexpr const char* MapFont = "Snap ITC";
    static constexpr const char* RobotoCondensedLightItalic = "RobotoCondensed-LightItalic.ttf";
    static constexpr const char* LatoBoldFont = "Lato-Bold.ttf";
    // The parents' area's tab captions.
    static constexpr const char* LatoBlackFont = "Lato-Black";
    static constexpr const char* UbuntuBoldItalic = "Ubuntu-BI.ttf";
    static constexpr const char* EbgAramondRegular = "EBGaramond-Regular.ttf";

    // Size presets in screen units (see QuorvaneUtil::unitToFontSize).
    static constexpr double LargerFontUnits = 0.6;
    static constexpr double LargeFontUnits = 0.4;
    static constexpr double MediumFontUnits = 0.3125;
    static constexpr double SmallFontUnits = 0.25;
    static constexpr double CandyFontUnits = 0.21;
    static constexpr double MapFontUnits = 0.2;
    static constexpr double ButtonSizeUnits = 0.6;
    // The view width the parents' area was laid out for.
    static constexpr double ReferenceViewWidth = 1024.0;

    // --- font names by role ---
    static std::string headerFont() { return HeaderFont; }
    static std::string headerFontMedium() { return HeaderFontMedium; }
    static std::string numberFont() { return NumberFont; }
    static std::string scoreFont() { return ScoreFont; }
    static std::string timerFont() { return TimerFont; }
    static std::string storyFont() { return StoryFont; }
    static std::string buttonFont() { return ButtonFont; }
    static std::string modeFont() { return ModeFont; }
    static std::string numericParentalGateFont() { return LatoRegularFont; }
    static std::string latoRegularFont() { return LatoRegularFont; }
    static std::string sysFont() { return SysFont; }
    static std::string contentFont() { return SysFont; }
    static std::string parentalGateFont() { return ParentalGateFont; }
    static std::string appNameFont() { return AppNameFont; }
    static std::string mapFont() { return MapFont; }
    static std::string robotoCondensedLightItalic() { return RobotoCondensedLightItalic; }
    static std::string latoBoldFont() { return LatoBoldFont; }
    static std::string ubuntuBoldItalic() { return UbuntuBoldItalic; }
    static std::string ebgAramondRegular() { return EbgAramondRegular; }

    // --- sizes in points, even, for the current device ---
    static int largerFontSize();
    static int largeFontSize();
    static int mediumFontSize();
    static int smallFontSize();
    static int candyFontSize();
    static int mapFontSize();
    // 0.6 screen units, without the even rounding.
    static int buttonSizePixels();
    // A size chosen for a view 1024 points wide, scaled to the current view.
    static float equivalentFontSizeForDevice(float size);

    // The free font file standing in for a font name; nullopt for a name
    // that is not in the table.
    static std::optional<std::filesystem::path> fontFileFor(const std::string& fontName);
    // The installed font of that family and style; a family that is not
    // installed falls back to DejaVu Sans of the style, with one log line per
    // family; nullopt only when even that is missing.
    static std::optional<std::filesystem::path> freeFontFile(const std::string& family, const std::string& style);
    // Makes the engine's labels find the game's font names through the table.
    static void installFontTable();

private:
    // Families already reported missing.
    static inline std::set<std::string> missingFamilies;
};

} // namespace quorvane
