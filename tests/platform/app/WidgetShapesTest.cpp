// Rounded shapes are drawn once and shared through the texture cache: the
// same size, corner and colour give the same picture, anything else its own,
// and an idle shape stays within the idle budget until a memory warning.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/app/WidgetShapes.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

class WidgetShapesTest : public EngineTest {};

TEST_F(WidgetShapesTest, TheSameShapeIsSharedAndEveryOtherIsMadeApart)
{
    const Size size{40, 20};
    const double radius = 6;
    const Color fill = Color::fromBytes(20, 40, 200);
    const auto shape = WidgetShapes::roundedRect(size, radius, fill);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(WidgetShapes::roundedRect(size, radius, fill), shape);
    EXPECT_EQ(WidgetShapes::roundedRectSprite(size, radius, fill)->getTexture(), shape);

    // The shared picture is still the rounded box: clear corners, filled middle.
    const Image& image = shape->getImage();
    EXPECT_EQ(image.getPixel(0, 0).a, 0.0);
    EXPECT_EQ(image.getPixel(20, 10), fill);

    struct Other {
        const char* what;
        Size size;
        double radius;
        Color fill;
    };
    const std::vector<Other> others = {
        {"wider", {41, 20}, radius, fill},
        {"taller", {40, 21}, radius, fill},
        {"rounder", size, 7, fill},
        {"another colour", size, radius, Color::fromBytes(20, 40, 201)},
        {"fainter", size, radius, fill.withAlpha(0.5)},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.what);
        const auto made = WidgetShapes::roundedRect(other.size, other.radius, other.fill);
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made, shape);
        EXPECT_EQ(WidgetShapes::roundedRect(other.size, other.radius, other.fill), made);
    }
}

TEST_F(WidgetShapesTest, AnIdleShapeStaysWithinTheBudgetUntilAMemoryWarning)
{
    std::weak_ptr<Texture2D> idle = WidgetShapes::roundedRect(Size{30, 30}, 5, Color::black());
    TextureCache::getSharedInstance().removeUnusedTextures();
    ASSERT_FALSE(idle.expired());
    EXPECT_EQ(WidgetShapes::roundedRect(Size{30, 30}, 5, Color::black()), idle.lock());

    director().purgeCachedData();
    EXPECT_TRUE(idle.expired());
}

} // namespace
} // namespace quorvane
