// Installed fonts found by family and style through fontconfig, never by a
// fixed path, and a missing family reported as missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/FontCache.h"
#include "platform/engine/SystemFonts.h"

namespace quorvane {
namespace {

TEST(SystemFontsTest, FindsTheGamesFreeFontsByFamilyAndStyle)
{
    struct Case {
        const char* family;
        const char* style;
        const char* fileName;
    };
    // Family names match regardless of case, an empty style gives the regular file, and two-word
    // styles such as "Bold Oblique" are accepted. Only the file name is checked, not the directory
    // it was found in.
    const std::vector<Case> cases{
        {"DejaVu Sans", "", "DejaVuSans.ttf"},
        {"DejaVu Sans", "Bold", "DejaVuSans-Bold.ttf"},
        {"dejavu sans", "Bold Oblique", "DejaVuSans-BoldOblique.ttf"},
        {"DejaVu Sans Mono", "Bold", "DejaVuSansMono-Bold.ttf"},
        {"Quicksand", "Bold", "Quicksand-Bold.ttf"},
        {"Comic Neue", "Regular", "ComicNeue-Regular.otf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + c.style);
        const auto file = SystemFonts::find(c.family, c.style);
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->filename().string(), c.fileName);
    }
}

TEST(SystemFontsTest, AMissingFamilyIsNotSwappedForAnother)
{
    EXPECT_FALSE(SystemFonts::find("No Such Family Anywhere", "Bold").has_value());
    // An empty family is not found either. By contrast, fallback with "Bold" is expected to give
    // the DejaVu Sans bold file.
    EXPECT_FALSE(SystemFonts::find("").has_value());
    const auto fallback = SystemFonts::fallback("Bold");
    ASSERT_TRUE(fallback.has_value());
    EXPECT_EQ(fallback->filename().string(), "DejaVuSans-Bold.ttf");
}

TEST(SystemFontsTest, TheFontCacheOpensFamilyNamesAndFallsBackToDejaVu)
{
    FontCache& cache = FontCache::getSharedInstance();
    // resolveFontPath reads a "Family:Style" string. An unknown family resolves to the regular
    // DejaVu Sans file instead of failing, and getFont accepts a family name with a size.
    EXPECT_EQ(cache.resolveFontPath("DejaVu Sans:Bold").filename().string(), "DejaVuSans-Bold.ttf");
    EXPECT_EQ(cache.resolveFontPath("No Such Family Anywhere").filename().string(), "DejaVuSans.ttf");
    EXPECT_NE(cache.getFont("DejaVu Sans", 20), nullptr);
}

} // namespace
} // namespace quorvane
