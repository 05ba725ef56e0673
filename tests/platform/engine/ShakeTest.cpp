// The shake action and the sprite drawn as a triangle mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/LayerColor.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/actions/MoveBy.h"
#include "platform/engine/actions/Shake.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

// Each test puts a node at (100, 100) in a running scene.
class ShakeTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = runScene();
        node = Node::create();
        node->setPosition(Point{100, 100});
        scene->addChild(node);
    }

    std::shared_ptr<SceneNode> scene;
    std::shared_ptr<Node> node;
};

TEST_F(ShakeTest, ADampenedShakeFadesOutAndStopsWhereTheNodeWouldBeWithoutIt)
{
    auto shake = Shake::create(1.0, Point{10, 6});
    node->runAction(shake);
    // The node also moves meanwhile; the shake adds to that.
    node->runAction(MoveBy::create(1.0, Point{50, 0}));
    step(0.5);
    // Halfway through, each axis of the offset stays within half its amplitude: 5 for x and 3 for
    // y.
    EXPECT_LE(std::fabs(shake->getOffset().x), 10 * 0.5 + 1e-9);
    EXPECT_LE(std::fabs(shake->getOffset().y), 6 * 0.5 + 1e-9);
    step(0.5 - kFrame);
    // One frame before the end, the bound is 20 * kFrame, about 0.67 points at 30 frames a second.
    EXPECT_LT(std::fabs(shake->getOffset().x), 10 * 2 * kFrame + 1e-9) << "the amplitude has nearly died down";
    step(kFrame);
    // At the end only the MoveBy's 50 points remain, so the shake leaves no offset behind.
    EXPECT_EQ(node->getPosition(), (Point{150, 100}));

    auto endless = Shake::create(5.0, Point{10, 10}, false);
    node->runAction(endless);
    step(0.3);
    node->stopAllActions();
    EXPECT_EQ(node->getPosition(), (Point{150, 100})) << "removal takes the offset away too";
}

TEST_F(ShakeTest, ShakesAreEvenlySpacedAndNeverMoreThanOncePerFrame)
{
    // Ten shakes over 0.25 s at 30 frames a second: at most one a frame.
    auto shake = Shake::createWithShakes(0.25, Point{10, 10}, 10);
    node->runAction(shake);
    int jumps = 0;
    Point last = node->getPosition();
    // Nine frames cover 0.3 s, past the 0.25 s duration. The test accepts 7 to 9 position changes,
    // never more than one per frame.
    for (int frame = 0; frame < 9; ++frame) {
        step(kFrame);
        jumps += node->getPosition() == last ? 0 : 1;
        last = node->getPosition();
    }
    EXPECT_GE(jumps, 7);
    EXPECT_LE(jumps, 9);

    // Three shakes over a second: jumps at 0, 1/3 and 2/3 of it only.
    auto slow = Shake::create(1.0, Point{10, 10}, false, 3);
    node->runAction(slow);
    std::vector<int> jumpFrames;
    last = node->getPosition();
    for (int frame = 1; frame <= 29; ++frame) {
        step(kFrame);
        if (!(node->getPosition() == last)) {
            jumpFrames.push_back(frame);
        }
        last = node->getPosition();
    }
    ASSERT_EQ(jumpFrames.size(), 3u);
    EXPECT_EQ(jumpFrames[0], 1);
    // Jumps are expected within one frame of frames 10 and 20, that is, 1/3 and 2/3 of the 30
    // frames.
    EXPECT_NEAR(jumpFrames[1], 10, 1);
    EXPECT_NEAR(jumpFrames[2], 20, 1);
}

TEST_F(ShakeTest, ACopyShakesExactlyAsTheOriginalWasBuilt)
{
    // The counts include 0 and two values above the 30 frames that one second holds.
    for (const int shakes : {0, 3, 7, 93, 105}) {
        auto original = Shake::create(1.0, Point{4, 4}, true, shakes);
        node->runAction(original);
        step(0.5);
        // The copy is taken halfway through, while the original is partly dampened, and getShakes
        // must still return the count given to create, including 0.
        const auto copy = std::static_pointer_cast<Shake>(original->clone());
        EXPECT_EQ(copy->getShakes(), shakes);
        node->runAction(copy);
        step(kFrame);
        EXPECT_GT(std::hypot(copy->getOffset().x, copy->getOffset().y), 0.0) << "full amplitude, not the dampened one";
        node->stopAllActions();
    }
}

TEST_F(ShakeTest, ASpriteCanDrawItsTextureThroughATriangleList)
{
    // The headless backend gives a 1024 x 768 frame to snapshot. The blue layer at z -10 lies
    // behind the sprite.
    auto backend = HeadlessBackend::create(1024, 768);
    ASSERT_NE(backend, nullptr);
    director().setBackend(backend);
    scene->addChild(LayerColor::create(Color::blue()), -10);

    auto sprite = Sprite::createWithTexture(Texture2D::create(Image(8, 8, Color::red())));
    sprite->setPosition(Point{300, 300});
    scene->addChild(sprite);
    using V = Sprite::TriangleVertex;
    // One triangle in node space: the lower left half of a 200-point square.
    const std::vector<V> vertices{V{0, 0, 0, 1, 0, 1}, V{200, 0, 0, 1, 1, 1}, V{0, 200, 0, 1, 0, 0}};
    // Both calls are rejected: index 3 lies past the three vertices, and a count of two triangles
    // does not match three indices. After these failures the sprite still does not use triangle
    // rendering.
    EXPECT_FALSE(sprite->initializeTriangleVertices(1, 3, vertices, {0, 1, 3})) << "an index past the vertices";
    EXPECT_FALSE(sprite->initializeTriangleVertices(2, 3, vertices, {0, 1, 2}));
    EXPECT_FALSE(sprite->getRenderUsingTriangleVertices());
    ASSERT_TRUE(sprite->initializeTriangleVertices(1, 3, vertices, {0, 1, 2}));
    EXPECT_EQ(sprite->getTriangleCount(), 1);
    EXPECT_EQ(sprite->getVerticesCount(), 3);

    const auto frame = director().snapshot();
    ASSERT_TRUE(frame);
    // The sprite is anchored at its 8 x 8 middle, so node (0, 0) is at (296, 296).
    const auto pixel = [&](double x, double y) {
        // Scene y becomes a row of the 768-row frame as 767 - y. Node point (20, 20) lies inside
        // the triangle, while (180, 180) lies past its diagonal x + y = 200 and shows the blue
        // layer.
        return frame->getPixel(static_cast<int>(x), static_cast<int>(767 - y));
    };
    EXPECT_NEAR(pixel(296 + 20, 296 + 20).r, 1.0, 0.02) << "inside the triangle";
    EXPECT_NEAR(pixel(296 + 180, 296 + 180).b, 1.0, 0.02) << "beyond its diagonal";
    // The backend is unset at the end so it does not outlive this test.
    director().setBackend(nullptr);
}

} // namespace
} // namespace quorvane
