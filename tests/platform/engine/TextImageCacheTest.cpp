// The pictures of label texts kept for reuse: least recently used first out
// beyond the byte budget, and labels sharing a picture only when every
// setting that shapes the pixels is the same.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Label.h"
#include "platform/engine/SystemFonts.h"
#include "platform/engine/TextImageCache.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

class TextImageCacheTest : public EngineTest {
protected:
    TextImageCache& cache() { return TextImageCache::getSharedInstance(); }

    static TextImageCache::Key keyFor(const std::string& text)
    {
        TextImageCache::Key key;
        key.text = text;
        key.fontFile = "font.ttf";
        key.pixelSize = 20;
        return key;
    }

    // A white picture of side x side pixels (side x side x 4 bytes).
    static TextImageCache::Pictures square(int side)
    {
        return {Texture2D::create(Image(side, side, Color::white())), nullptr};
    }

    std::set<std::string> keptOf(const std::vector<std::string>& texts)
    {
        std::set<std::string> kept;
        for (const auto& text : texts) {
            if (cache().find(keyFor(text))) {
                kept.insert(text);
            }
        }
        return kept;
    }
};

TEST_F(TextImageCacheTest, TheLeastRecentlyUsedPicturesLeaveFirstBeyondTheBudget)
{
    cache().setBudgetBytes(2000);
    cache().insert(keyFor("a"), square(10)); // 400 bytes
    cache().insert(keyFor("b"), square(20)); // 1600 bytes
    EXPECT_EQ(cache().getBytes(), 2000u);
    ASSERT_TRUE(cache().find(keyFor("a")));

    // "b" is now the least recently used.
    cache().insert(keyFor("c"), square(10));
    EXPECT_EQ(keptOf({"a", "b", "c"}), (std::set<std::string>{"a", "c"}));
    EXPECT_EQ(cache().getBytes(), 800u);

    // Larger than the whole budget: answered to its label, never kept, and
    // nothing else leaves for it.
    cache().insert(keyFor("huge"), square(30));
    EXPECT_EQ(keptOf({"a", "c", "huge"}), (std::set<std::string>{"a", "c"}));

    // Storing a key again replaces its picture and its size.
    cache().insert(keyFor("a"), square(20));
    EXPECT_EQ(cache().getBytes(), 2000u);
    EXPECT_EQ(cache().find(keyFor("a"))->fill->getPixelsWide(), 20);

    // A smaller budget trims at once, oldest first ("c" was looked up last
    // by keptOf, then "a" stored again).
    cache().setBudgetBytes(1600);
    EXPECT_EQ(keptOf({"a", "c"}), (std::set<std::string>{"a"}));
    cache().clear();
    EXPECT_EQ(cache().getCount(), 0u);
    EXPECT_EQ(cache().getBytes(), 0u);
}

TEST_F(TextImageCacheTest, LabelsSharePicturesOnlyWhenEverySettingOfThePixelsMatches)
{
    const auto font = SystemFonts::fallback();
    ASSERT_TRUE(font);
    const std::string fontName = font->string();
    auto first = Label::create("12", fontName, 30);
    ASSERT_EQ(cache().getCount(), 1u);

    // Colour and opacity tint the white picture when drawing.
    auto tinted = Label::create("12", fontName, 30);
    tinted->setColor(Color::red());
    tinted->setOpacity(0.5);
    EXPECT_EQ(cache().getCount(), 1u);
    EXPECT_EQ(tinted->getContentSize(), first->getContentSize());

    struct Variant {
        const char* what;
        std::function<void(Label&)> change;
    };
    const std::vector<Variant> variants = {
        {"another text", [](Label& label) { label.setString("21"); }},
        {"another size", [](Label& label) { label.setFontSize(31); }},
        {"an outline", [](Label& label) { label.setOutlineWidth(2); }},
        {"a wrap width", [](Label& label) { label.setMaxLineWidth(20); }},
        {"left aligned and wrapped",
         [](Label& label) {
             label.setMaxLineWidth(20);
             label.setHorizontalAlignment(TextAlignment::Left);
         }},
    };
    std::size_t count = cache().getCount();
    for (const auto& variant : variants) {
        SCOPED_TRACE(variant.what);
        auto label = Label::create("12", fontName, 30);
        variant.change(*label);
        EXPECT_EQ(cache().getCount(), count + 1);
        count = cache().getCount();
        // Made again, the same label finds its picture.
        auto again = Label::create("12", fontName, 30);
        variant.change(*again);
        EXPECT_EQ(cache().getCount(), count);
        EXPECT_EQ(again->getContentSize(), label->getContentSize());
    }
}

TEST_F(TextImageCacheTest, ANameMappedToAnotherFontIsRasterisedAgain)
{
    const auto regular = SystemFonts::fallback();
    const auto bold = SystemFonts::fallback("Bold");
    ASSERT_TRUE(regular && bold);
    ASSERT_NE(*regular, *bold);
    FontCache& fonts = FontCache::getSharedInstance();
    fonts.setFontResolver([&regular](const std::string&) { return regular; });
    const Size plain = Label::create("Wide words", "Heading", 40)->getContentSize();
    fonts.setFontResolver([&bold](const std::string&) { return bold; });
    const Size heavy = Label::create("Wide words", "Heading", 40)->getContentSize();
    EXPECT_EQ(TextImageCache::getSharedInstance().getCount(), 2u);
    EXPECT_GT(heavy.width, plain.width);
}

TEST_F(TextImageCacheTest, AMemoryWarningEmptiesTheCache)
{
    Label::create("Bye", "", 30);
    ASSERT_EQ(cache().getCount(), 1u);
    director().purgeCachedData();
    EXPECT_EQ(cache().getCount(), 0u);
}

} // namespace
} // namespace quorvane
