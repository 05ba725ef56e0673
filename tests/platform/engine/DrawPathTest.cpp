// What the drawing path costs and skips: frames drawn only after a change,
// labels rasterised once per text, hidden, clear and off-screen subtrees
// issuing no back-end call, and the blitted pictures matching the reference
// triangle path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Label.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/LayerGradient.h"
#include "platform/engine/RedrawFlag.h"
#include "platform/engine/RenderBackend.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/MoveBy.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "support/EngineTest.h"
#include "support/FreshMemoryCount.h"
#include "support/ImageDifference.h"
#include "support/StripedSquares.h"

namespace quorvane {

using test::differingShare;

namespace {

// Counts what the engine asks of a back end, drawing nothing.
class RecordingBackend : public RenderBackend {
public:
    // The output size is fixed at 1024 × 768. Only begun frames and the three kinds of draw call
    // are counted; offscreen drawing and capture report failure.
    Size getOutputSize() const override { return {1024, 768}; }
    void beginFrame(const Color&) override { ++frames; }
    void endFrame() override {}
    void drawTriangles(const Texture2D*, const std::vector<RenderVertex>&, const std::vector<int>&, BlendMode) override
    {
        ++triangleCalls;
    }
    void drawTextureRect(const Texture2D&, const Rect&, const Rect&, double, bool, bool, const Color&,
                         BlendMode) override
    {
        ++textureCalls;
    }
    void fillRect(const Rect&, const Color&) override { ++fillCalls; }
    void setClipRect(const std::optional<Rect>&) override {}
    bool beginOffscreen(int, int, const Color&) override { return false; }
    std::optional<Image> endOffscreen() override { return std::nullopt; }
    std::optional<Image> captureFrame() override { return std::nullopt; }
    bool pollEvents(Director&) override { return true; }
    void setTextInputActive(bool) override {}

    // The sum of all three kinds of call, for checks that only ask whether anything was drawn.
    int drawCalls() const { return triangleCalls + textureCalls + fillCalls; }

    int frames = 0;
    int triangleCalls = 0;
    int textureCalls = 0;
    int fillCalls = 0;
};

std::shared_ptr<Sprite> picture(const Point& at, double size = 64)
{
    // The size is truncated to whole pixels, so the default gives a 64 × 64 square of one colour.
    const int pixels = static_cast<int>(size);
    auto sprite = Sprite::createWithTexture(Texture2D::create(Image(pixels, pixels, Color{1, 0.5, 0.2, 1})));
    sprite->setPosition(at);
    return sprite;
}

class DrawPathTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The recording back end is installed before the scene runs, so every frame of the test is
        // counted.
        backend = std::make_shared<RecordingBackend>();
        director().setBackend(backend);
        scene = runScene();
    }

    void TearDown() override
    {
        // The triangles-only switch is global to Renderer, so it is reset here for the tests that
        // follow.
        Renderer::setTrianglesOnly(false);
        EngineTest::TearDown();
    }

    std::shared_ptr<RecordingBackend> backend;
    std::shared_ptr<SceneNode> scene;
};

TEST_F(DrawPathTest, AFrameIsDrawnOnlyAfterSomethingChanged)
{
    scene->addChild(picture(Point{100, 100}));
    // The first step draws the newly added picture: exactly one frame.
    step(kFrame);
    const int first = backend->frames;
    EXPECT_EQ(first, 1);

    // Nothing moves: the window keeps its picture.
    step(10 * kFrame);
    EXPECT_EQ(backend->frames, first);

    // A waiting action changes nothing on screen either.
    scene->runAction(DelayTime::create(1.0));
    step(10 * kFrame);
    EXPECT_EQ(backend->frames, first);

    // A moving node is drawn every frame while it moves, then no more.
    auto mover = picture(Point{300, 300});
    scene->addChild(mover);
    mover->runAction(MoveBy::create(10 * kFrame, Point{50, 0}));
    step(10 * kFrame);
    // Ten frames of movement draw at least ten frames.
    EXPECT_GE(backend->frames, first + 10);
    const int afterMove = backend->frames;
    step(10 * kFrame);
    // After the move ends, at most one further frame is drawn, and then drawing stops.
    EXPECT_LE(backend->frames, afterMove + 1);

    // Asked for, a frame is drawn whatever changed.
    const int beforeAsked = backend->frames;
    // drawScene draws at once, whether or not anything changed.
    director().drawScene();
    EXPECT_EQ(backend->frames, beforeAsked + 1);
}

TEST_F(DrawPathTest, EveryKindOfChangeAsksForAFrame)
{
    auto sprite = picture(Point{100, 100});
    auto label = Label::create("7 + 5", "", 24);
    auto gradient = LayerGradient::create(Color::red(), Color::blue());
    scene->addChild(sprite);
    scene->addChild(label);
    scene->addChild(gradient);
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"position",
         [&] {
             sprite->setPosition(Point{120, 100});
         }},
        {"rotation", [&] { sprite->setRotation(30); }},
        {"scale", [&] { sprite->setScale(2); }},
        {"opacity", [&] { sprite->setOpacity(0.5); }},
        {"colour", [&] { sprite->setColor(Color::green()); }},
        {"visibility", [&] { sprite->setVisible(false); }},
        {"mirroring", [&] { sprite->setFlipX(true); }},
        {"z order", [&] { sprite->setZOrder(5); }},
        {"texture", [&] { sprite->setTexture(Texture2D::create(Image(8, 8, Color::white()))); }},
        {"label text", [&] { label->setString("8 + 5"); }},
        {"gradient colour", [&] { gradient->setEndColor(Color::green()); }},
        {"child added", [&] { scene->addChild(Node::create()); }},
        {"child removed", [&] { label->removeFromParent(); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // The first step draws whatever the previous change left behind. The second must then draw
        // nothing, so the count below reflects only this change.
        step(kFrame);
        const int before = backend->frames;
        step(kFrame);
        ASSERT_EQ(backend->frames, before);
        change();
        step(kFrame);
        // Each kind of change must ask for exactly one frame.
        EXPECT_EQ(backend->frames, before + 1);
    }
}

TEST_F(DrawPathTest, ALabelIsRasterisedOncePerText)
{
    auto label = Label::create("12 + 30 = ?", "", 32);
    label->setPosition(Point{512, 384});
    scene->addChild(label);
    auto mover = picture(Point{100, 100});
    scene->addChild(mover);
    mover->runAction(MoveBy::create(100 * kFrame, Point{300, 0}));

    step(100 * kFrame);
    EXPECT_GE(backend->frames, 100);
    // A hundred redrawn frames rasterise the label only once.
    EXPECT_EQ(label->getRenderCount(), 1u);

    // Setting the same text, moving the label and fading it do not rasterise it again; only new
    // text does.
    label->setString("12 + 30 = ?");
    label->setPosition(Point{500, 300});
    label->setOpacity(0.5);
    step(kFrame);
    EXPECT_EQ(label->getRenderCount(), 1u);

    label->setString("12 + 30 = 42");
    step(100 * kFrame);
    EXPECT_EQ(label->getRenderCount(), 2u);
}

TEST_F(DrawPathTest, WhatCannotBeSeenIssuesNoDrawCall)
{
    struct Case {
        std::string name;
        std::function<void(Node& parent)> hide;
    };
    const std::vector<Case> cases = {
        {"hidden parent", [](Node& parent) { parent.setVisible(false); }},
        {"clear parent", [](Node& parent) { parent.setOpacity(0.0); }},
        {"outside the view",
         [](Node& parent) {
             parent.setPosition(Point{5000, 5000});
         }},
        {"below the view",
         [](Node& parent) {
             parent.setPosition(Point{0, -2000});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty scene and a fresh parent.
        scene->removeAllChildren();
        auto parent = Node::create();
        parent->addChild(picture(Point{100, 100}));
        parent->addChild(Label::create("3 + 4", "", 24));
        auto child = Node::create();
        child->addChild(LayerColor::create(Color::red(), Size{50, 50}));
        parent->addChild(child);
        scene->addChild(parent);

        const int before = backend->drawCalls();
        director().drawScene();
        const int shown = backend->drawCalls();
        // Shown, the parent's subtree makes three calls: the picture, the label and the red layer
        // two levels down.
        EXPECT_EQ(shown - before, 3);

        // Each way of hiding the parent must skip its whole subtree, including the grandchild
        // layer.
        c.hide(*parent);
        director().drawScene();
        EXPECT_EQ(backend->drawCalls(), shown);
    }
}

TEST_F(DrawPathTest, ClearParentWithoutCascadeStillDrawsItsChildren)
{
    auto parent = LayerColor::create(Color::red(), Size{100, 100});
    // With cascade off, the parent's zero opacity hides only the parent's own fill; its child
    // picture still makes one call.
    parent->setCascadeOpacityEnabled(false);
    parent->addChild(picture(Point{50, 50}));
    scene->addChild(parent);
    parent->setOpacity(0.0);
    const int before = backend->drawCalls();
    director().drawScene();
    EXPECT_EQ(backend->drawCalls(), before + 1);
}

TEST_F(DrawPathTest, RectanglesAreBlittedAndMeshesStayTriangles)
{
    auto upright = picture(Point{100, 100});
    auto turned = picture(Point{300, 100});
    turned->setRotation(30);
    auto skewed = picture(Point{500, 100});
    skewed->setSkewX(20);
    scene->addChild(upright);
    scene->addChild(turned);
    scene->addChild(skewed);
    scene->addChild(LayerColor::create(Color::red(), Size{50, 50}));

    director().drawScene();
    // The upright and the turned pictures are both blitted as texture rectangles, so rotation
    // alone keeps the rectangle path. The skewed picture needs triangles, and the layer is one
    // fill.
    EXPECT_EQ(backend->textureCalls, 2);
    EXPECT_EQ(backend->fillCalls, 1);
    EXPECT_EQ(backend->triangleCalls, 1);

    // The counters accumulate: with triangles only, all four nodes go through drawTriangles,
    // giving 1 + 4 = 5, while the other counters stay where they were.
    Renderer::setTrianglesOnly(true);
    director().drawScene();
    EXPECT_EQ(backend->textureCalls, 2);
    EXPECT_EQ(backend->fillCalls, 1);
    EXPECT_EQ(backend->triangleCalls, 5);
}

TEST_F(DrawPathTest, BlittedFrameMatchesTheTrianglePath)
{
    // This back end renders real pixels, so snapshots from both paths can be compared.
    auto headless = HeadlessBackend::create(1024, 768);
    ASSERT_NE(headless, nullptr);
    director().setBackend(headless);
    auto gradient = LayerGradient::create(Color::fromBytes(90, 160, 230), Color::fromBytes(30, 60, 120));
    gradient->setContentSize(director().getWinSize());
    // A z order of −1 puts the full-view gradient behind everything else.
    scene->addChild(gradient, -1);
    scene->addChild(LayerColor::create(Color{0.2, 0.8, 0.3, 0.5}, Size{300, 200}));
    // A 96 × 96 picture: a disc of radius 46 around the centre (47.5, 47.5), shaded across x and
    // y, and transparent outside the disc.
    Image candy(96, 96, Color::clear());
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            const double dx = x - 47.5;
            const double dy = y - 47.5;
            candy.setPixel(
                x, y, dx * dx + dy * dy < 46.0 * 46.0 ? Color{1, 0.4 + x / 300.0, 0.3 + y / 200.0, 1} : Color::clear());
        }
    }
    auto texture = Texture2D::create(std::move(candy));
    struct Placement {
        double rotation;
        double scaleX;
        double scaleY;
        bool flipX;
        bool flipY;
        double opacity;
    };
    // The ten placements cover each flip, negative scales on each axis, quarter and half turns, a
    // turn with a flip, enlarged and faded, and shrunk with a flip.
    const Placement placements[] = {
        {0, 1, 1, false, false, 1},       {0, 1, 1, true, false, 1},   {0, 1, 1, false, true, 1},
        {0, -1, 1, false, false, 1},      {0, 1, -1, false, false, 1}, {90, 1, 1, false, false, 1},
        {180, 1, 1, false, false, 1},     {30, 1, 1, true, false, 1},  {0, 1.5, 1.5, false, false, 0.5},
        {45, 0.75, 0.75, false, true, 1},
    };
    int index = 0;
    for (const Placement& p : placements) {
        auto sprite = Sprite::createWithTexture(texture);
        // Five to a row, 200 points apart, in two rows 250 points apart: index 7 sits at (90 + 2 ×
        // 200, 200 + 250) = (490, 450).
        sprite->setPosition(Point{90.0 + (index % 5) * 200.0, 200.0 + (index / 5) * 250.0});
        sprite->setRotation(p.rotation);
        sprite->setScaleX(p.scaleX);
        sprite->setScaleY(p.scaleY);
        sprite->setFlipX(p.flipX);
        sprite->setFlipY(p.flipY);
        sprite->setOpacity(p.opacity);
        scene->addChild(sprite);
        ++index;
    }
    auto label = Label::create("24 + 18 = 42", "", 40);
    label->setPosition(Point{512, 700});
    label->setColor(Color::fromBytes(255, 230, 90));
    label->setOutlineWidth(2);
    scene->addChild(label);

    // The same scene is captured first by the default path and then by the triangles-only path.
    auto fast = director().snapshot();
    Renderer::setTrianglesOnly(true);
    auto reference = director().snapshot();
    ASSERT_TRUE(fast && reference);
    // The rasterisers round edges differently; a picture put in a wrong
    // place, turned or mirrored wrongly differs over thousands of pixels.
    EXPECT_LT(differingShare(*fast, *reference, 6), 0.01);
    // With the larger tolerance of 60, the allowed share drops to 0.2 %.
    EXPECT_LT(differingShare(*fast, *reference, 60), 0.002);
}

TEST_F(DrawPathTest, APictureTurningFrameAfterFrameTakesNoFreshMemory)
{
    // A large picture wiggling as the menu's buttons do: turned to and fro
    // while it grows by a tenth and back, opaque or seen through, with the
    // frame cache and without. Once a wiggle has been drawn, every later
    // one draws with what the first left.
    Image opaque(360, 300, Color{0.9, 0.5, 0.2, 1});
    Image seeThrough(360, 300, Color::clear());
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 360; ++x) {
            seeThrough.setPixel(x, y, Color{0.2, x / 360.0, y / 300.0, (x + y) % 3 == 0 ? 0.5 : 1.0});
        }
    }
    struct Case {
        std::string name;
        std::shared_ptr<Texture2D> picture;
        bool frameCache;
        double opacity;
    };
    const std::vector<Case> cases = {
        {"opaque, frame cache", Texture2D::create(opaque), true, 1.0},
        {"see-through, frame cache", Texture2D::create(seeThrough), true, 1.0},
        {"opaque, faded, drawn whole", Texture2D::create(opaque), false, 0.7},
        {"see-through, drawn whole", Texture2D::create(seeThrough), false, 1.0},
    };
    constexpr int kWiggleFrames = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh back end, with its frame cache set before the director uses it.
        auto headless = HeadlessBackend::create(1024, 768);
        ASSERT_NE(headless, nullptr);
        headless->setFrameCacheEnabled(c.frameCache);
        director().setBackend(headless);
        scene->removeAllChildren();
        auto sprite = Sprite::createWithTexture(c.picture);
        sprite->setPosition(Point{512, 384});
        sprite->setOpacity(c.opacity);
        scene->addChild(sprite);
        const auto wiggle = [&] {
            for (int frame = 1; frame <= kWiggleFrames; ++frame) {
                sprite->setRotation(10.0 * std::sin(frame * 0.7));
                // Rotation swings within ±10; scale rises to 1.1 at frame 15, where sin(π/2) = 1,
                // and returns to 1.0 at frame 30.
                sprite->setScale(1.0 + 0.1 * std::sin(frame * M_PI / kWiggleFrames));
                director().drawScene();
            }
        };
        wiggle();
        // The first wiggle may allocate. Counting starts only for the second wiggle, which must
        // stay within the allowance.
        const test::FreshMemoryCount fresh;
        wiggle();
        EXPECT_LE(fresh.count(), test::FreshMemoryCount::allowance()) << test::FreshMemoryCount::unit();
    }
}

TEST_F(DrawPathTest, TrianglesDrawnAtAThirdOfThePictureReadItReduced)
{
    // Stripes a pixel wide, drawn as a tilted square a third of their size:
    // read pixel by pixel they would come out black or white at random,
    // read from the picture reduced they come out grey, as the eye would
    // average them.
    auto headless = HeadlessBackend::create(256, 256);
    ASSERT_NE(headless, nullptr);
    // A 96-pixel striped picture is mapped onto a square a third of its size, so about three
    // stripes fall into each output pixel.
    const auto texture = Texture2D::create(test::pixelStripes(96));
    std::vector<RenderVertex> corners;
    test::addTiltedSquare(corners, 128.0, 128.0, 32.0, 0.35);
    // The back end is driven directly, with no scene: clear to black, draw two triangles over the
    // four corners, then capture.
    headless->beginFrame(Color{0, 0, 0, 1});
    headless->drawTriangles(texture.get(), corners, {0, 1, 2, 0, 2, 3}, BlendMode::Normal);
    headless->endFrame();
    const auto frame = headless->captureFrame();
    ASSERT_TRUE(frame);
    int grey = 0;
    int counted = 0;
    // The 16 × 16 patch around the centre, 120 to 135 on each axis, must be grey in every pixel,
    // with red between 0.3 and 0.7.
    for (int y = 120; y < 136; ++y) {
        for (int x = 120; x < 136; ++x) {
            const double red = frame->getPixel(x, y).r;
            grey += red > 0.3 && red < 0.7 ? 1 : 0;
            ++counted;
        }
    }
    EXPECT_EQ(grey, counted);
}

} // namespace
} // namespace quorvane
