// Drawing a skeleton through the headless back end: its parts land where
// their bones put them, in their region's colours, mirrored by a flip.
#include <gtest/gtest.h>

#include "SkeletonTest.h"
#include "platform/engine/Image.h"
#include "platform/engine/sdl/HeadlessBackend.h"

namespace quorvane {
namespace {

class SkeletonDrawTest : public SkeletonTest {
protected:
    void SetUp() override
    {
        SkeletonTest::SetUp();
        backend = HeadlessBackend::create(1024, 768);
        ASSERT_NE(backend, nullptr);
        director().setBackend(backend);
        director().setClearColor(Color::blue());
    }

    // The fixture beside a page whose body region is red and arm region green.
    std::shared_ptr<SkeletonNode> addPaintedFixture()
    {
        Image page(128, 64, Color::clear());
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 128; ++x) {
                if (x < 40 && y < 60) {
                    page.setPixel(x, y, Color::red());
                } else if (x >= 80 && x < 110 && y < 10) {
                    page.setPixel(x, y, Color::green());
                }
            }
        }
        const std::string json = writeFile("painted/two_bones.json", readFixture("two_bones.json"));
        const std::string atlas = writeFile("painted/two_bones.atlas", readFixture("two_bones.atlas"));
        EXPECT_TRUE(page.savePng(temporaryDirectory() / "painted" / "two_bones.png"));
        auto node = SkeletonNode::create(json, atlas);
        scene->addChild(node);
        return node;
    }

    // The frame's colour under an engine point (origin bottom left).
    Color at(double x, double y)
    {
        const auto frame = backend->captureFrame();
        EXPECT_TRUE(frame.has_value());
        return frame ? frame->getPixel(static_cast<int>(x), static_cast<int>(767 - y)) : Color::clear();
    }

    static void expectColor(const Color& actual, const Color& expected)
    {
        EXPECT_NEAR(actual.r, expected.r, 0.02);
        EXPECT_NEAR(actual.g, expected.g, 0.02);
        EXPECT_NEAR(actual.b, expected.b, 0.02);
    }

    std::shared_ptr<HeadlessBackend> backend;
};

TEST_F(SkeletonDrawTest, PartsAreDrawnWhereTheirBonesAre)
{
    auto node = addPaintedFixture();
    node->setPosition(Point{500, 300});
    step(kFrame);
    expectColor(at(500, 330), Color::red()); // the body, 40 x 60 above the origin
    expectColor(at(535, 340), Color::green()); // the arm, 15 out from (20, 40)
    expectColor(at(470, 340), Color::blue());
    expectColor(at(500, 380), Color::blue());

    node->setFlipX(true);
    step(kFrame);
    expectColor(at(465, 340), Color::green());
    expectColor(at(535, 340), Color::blue());

    // A hidden slot is not drawn.
    node->setAttachment("arm", "");
    step(kFrame);
    expectColor(at(465, 340), Color::blue());
}

} // namespace
} // namespace quorvane
