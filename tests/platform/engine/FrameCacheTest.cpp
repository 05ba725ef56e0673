// The headless back end's frame cache: frame after frame, whatever changed,
// the picture is exactly the one a back end without the cache draws, and a
// frame in which little changed draws only the calls it must.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Label.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/LayerGradient.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "support/EngineTest.h"
#include "support/ImageDifference.h"
#include "support/StripedSquares.h"

namespace quorvane {

using test::differingShare;

namespace {

// A picture with a pattern in it, so a pixel out of place shows.
std::shared_ptr<Texture2D> patterned(int width, int height, const Color& tint, bool seeThroughCorners)
{
    Image image(width, height, Color::clear());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool corner = seeThroughCorners && (x + y < width / 4 || (width - x) + (height - y) < width / 4);
            const double shade = ((x / 3 + y / 5) % 4) / 6.0;
            image.setPixel(x, y,
                           corner ? Color::clear()
                                  : Color{tint.r * (1 - shade), tint.g, tint.b * (0.5 + shade), x % 7 == 0 ? 0.6 : 1});
        }
    }
    return Texture2D::create(std::move(image));
}

// A round glow fading out from its centre, as a flame's puff.
std::shared_ptr<Texture2D> roundGlow(const Color& tint)
{
    Image glow(32, 32, Color::clear());
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double distance = std::hypot(x - 15.5, y - 15.5) / 16.0;
            glow.setPixel(x, y, Color{tint.r, tint.g, tint.b, std::max(0.0, 1.0 - distance)});
        }
    }
    return Texture2D::create(std::move(glow));
}

std::shared_ptr<Sprite> spriteAt(const std::shared_ptr<Texture2D>& texture, const Point& at)
{
    auto sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(at);
    return sprite;
}

class FrameCacheTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = runScene();
        cached = HeadlessBackend::create(1024, 768);
        reference = HeadlessBackend::create(1024, 768);
        ASSERT_TRUE(cached && reference);
        reference->setFrameCacheEnabled(false);
        director().setBackend(cached);
    }

    // Draws the scene with the cache and without it; the pictures must be equal to the bit.
    void expectSamePicture()
    {
        director().setBackend(cached);
        director().drawScene();
        director().setBackend(reference);
        director().drawScene();
        director().setBackend(cached);
        expectSameFrames();
    }

    // The last story board's shape: a stretched background, then six rows
    // of nine candies drawn at `candyScale` of their 128 px picture over
    // whatever lies between the two (z -1).
    void layBoard(double candyScale)
    {
        scene->removeAllChildren();
        auto background = spriteAt(patterned(64, 48, Color{0.3, 0.6, 0.9, 1}, false), Point{512, 384});
        background->setScale(16);
        scene->addChild(background, -2);
        const auto candy = patterned(128, 128, Color{1, 0.4, 0.5, 1}, true);
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 9; ++column) {
                auto sprite = spriteAt(candy, Point{70.0 + column * 110.5, 60.0 + row * 120.25});
                sprite->setScale(candyScale);
                scene->addChild(sprite);
            }
        }
    }

    // The two back ends' last frames, which must be equal to the bit.
    void expectSameFrames()
    {
        const auto fast = cached->captureFrame();
        const auto whole = reference->captureFrame();
        ASSERT_TRUE(fast && whole);
        EXPECT_EQ(differingShare(*fast, *whole, 0), 0.0);
    }

    static constexpr long kFramePixels = 1024L * 768L;
    std::shared_ptr<SceneNode> scene;
    std::shared_ptr<HeadlessBackend> cached;
    std::shared_ptr<HeadlessBackend> reference;
};

TEST_F(FrameCacheTest, EveryKindOfChangeGivesThePictureDrawnAfresh)
{
    // A stretched background, a gradient, a clipped scroll view of labels,
    // upright, turned, stretched and skewed pictures overlapping, particles
    // and a faint cover over everything.
    auto background = spriteAt(patterned(64, 48, Color{0.3, 0.6, 0.9, 1}, false), Point{512, 384});
    background->setScale(16);
    scene->addChild(background, -2);
    auto gradient = LayerGradient::create(Color{1, 0.8, 0.2, 0.4}, Color{0.2, 0.2, 0.8, 0.1});
    gradient->setContentSize(Size{600, 300});
    gradient->setPosition(Point{100, 100});
    scene->addChild(gradient, -1);
    auto scroll = ScrollView::create(Size{300, 120});
    scroll->setPosition(Point{650, 550});
    std::vector<std::shared_ptr<Label>> labels;
    for (int i = 0; i < 4; ++i) {
        auto label = Label::create(std::to_string(i * 9) + " + 4 = ?", "", 28);
        label->setPosition(Point{150, 30.0 + i * 50});
        scroll->getContainer()->addChild(label);
        labels.push_back(label);
    }
    scene->addChild(scroll, 1);
    const auto candy = patterned(80, 80, Color{1, 0.4, 0.5, 1}, true);
    auto upright = spriteAt(candy, Point{200, 400});
    auto neighbour = spriteAt(candy, Point{250, 430});
    auto turned = spriteAt(candy, Point{500, 420});
    turned->setRotation(25);
    auto stretched = spriteAt(candy, Point{700, 300});
    stretched->setScale(1.7);
    auto skewed = spriteAt(candy, Point{400, 200});
    skewed->setSkewX(15);
    auto faraway = spriteAt(candy, Point{900, 100});
    for (const auto& sprite : {upright, neighbour, turned, stretched, skewed, faraway}) {
        scene->addChild(sprite);
    }
    auto fire = ParticleSystem::createFire();
    fire->setTotalParticles(20);
    fire->setPosition(Point{300, 650});
    scene->addChild(fire, 2);
    auto cover = LayerColor::create(Color{0, 0, 0, 1.0 / 255.0}, Size{1024, 768});
    scene->addChild(cover, 3);
    std::shared_ptr<Node> added;

    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"an upright picture moves by a few pixels",
         [&] {
             upright->setPosition(Point{207, 396});
         }},
        {"it moves under its neighbour",
         [&] {
             upright->setPosition(Point{240, 420});
         }},
        {"the neighbour moves beneath it", [&] { neighbour->setZOrder(-1); }},
        {"it moves half over the stretched picture",
         [&] {
             upright->setPosition(Point{641, 331});
         }},
        {"it moves half under the turned picture",
         [&] {
             upright->setPosition(Point{561, 383});
         }},
        {"it moves half under the skewed picture",
         [&] {
             upright->setPosition(Point{443, 241});
         }},
        {"a turned picture turns", [&] { turned->setRotation(61); }},
        {"a stretched picture grows over others", [&] { stretched->setScale(3.5); }},
        {"a skewed picture moves",
         [&] {
             skewed->setPosition(Point{430, 230});
         }},
        {"a picture fades", [&] { faraway->setOpacity(0.4); }},
        {"a picture far away is mirrored", [&] { faraway->setFlipX(true); }},
        {"a label's text changes", [&] { labels[1]->setString("13 + 4 = 17"); }},
        {"the scroll view scrolls",
         [&] {
             scroll->setContentOffset(Point{0, -40});
         }},
        {"it scrolls on, the clip set before the first change",
         [&] {
             scroll->setContentOffset(Point{0, -90});
         }},
        {"the particles burn on", [&] { step(3 * kFrame); }},
        {"a picture is added",
         [&] {
             added = spriteAt(candy, Point{600, 600});
             scene->addChild(added, 1);
         }},
        {"it leaves the view",
         [&] {
             added->setPosition(Point{1200, 600});
         }},
        {"it comes back half in view",
         [&] {
             added->setPosition(Point{1010, 20});
         }},
        {"it is removed", [&] { added->removeFromParent(); }},
        {"the cover darkens", [&] { cover->setOpacity(0.5); }},
        {"the gradient changes",
         [&] {
             gradient->setEndColor(Color{0.1, 0.9, 0.1, 0.6});
         }},
        {"the background moves",
         [&] {
             background->setPosition(Point{500, 380});
         }},
        {"the clear colour changes",
         [&] {
             director().setClearColor(Color{0.1, 0.1, 0.1, 1});
         }},
        {"nothing again", [] {}},
        {"the background is hidden", [&] { background->setVisible(false); }},
        {"the upright picture moves again",
         [&] {
             upright->setPosition(Point{150, 300});
         }},
    };
    expectSamePicture();
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        expectSamePicture();
        // The frame after the change, with nothing more changed, too.
        expectSamePicture();
    }
}

TEST_F(FrameCacheTest, ALittleChangeDrawsOnlyWhatItTouches)
{
    auto background = spriteAt(patterned(64, 48, Color{0.3, 0.6, 0.9, 1}, false), Point{512, 384});
    background->setScale(16);
    scene->addChild(background);
    const auto candy = patterned(40, 40, Color{1, 0.4, 0.5, 1}, true);
    for (int i = 0; i < 20; ++i) {
        scene->addChild(spriteAt(candy, Point{60.0 + i * 45, 100}));
    }
    auto label = Label::create("8 + 8 = ?", "", 30);
    label->setPosition(Point{512, 700});
    scene->addChild(label);
    auto mover = spriteAt(candy, Point{300, 400});
    scene->addChild(mover);
    const std::size_t allCalls = 1 + 1 + 20 + 1 + 1;

    // The first frame is drawn straight; the cache starts with the second.
    director().drawScene();
    director().drawScene();
    EXPECT_EQ(cached->getDrawnCallCount(), allCalls);
    director().drawScene();
    EXPECT_EQ(cached->getDrawnCallCount(), 0u) << "an unchanged frame is the picture already there";

    // The first move keeps the unchanged beginning's picture; later moves
    // draw only the mover over it.
    mover->setPosition(Point{320, 400});
    director().drawScene();
    mover->setPosition(Point{340, 400});
    director().drawScene();
    EXPECT_EQ(cached->getDrawnCallCount(), 1u);

    // A change under everything else draws the frame whole.
    background->setOpacity(0.9);
    director().drawScene();
    EXPECT_EQ(cached->getDrawnCallCount(), allCalls);
}

TEST_F(FrameCacheTest, ParticlesSpreadOverTheFrameKeepTheCacheAndThePicture)
{
    // A board's layers: a stretched background, fires under a grid of
    // stretched and upright pictures, snow falling over all of it. Only the
    // particles move; the frame must still be drawn in pieces, and exactly.
    auto background = spriteAt(patterned(64, 48, Color{0.3, 0.6, 0.9, 1}, false), Point{512, 384});
    background->setScale(16);
    scene->addChild(background, -2);
    std::vector<std::shared_ptr<ParticleSystem>> fires;
    for (const Point& at : {Point{614, 0}, Point{170, 215}, Point{878, 614}}) {
        auto fire = ParticleSystem::createFire();
        fire->setTotalParticles(120);
        fire->setPosition(at);
        fire->setScale(0.6);
        scene->addChild(fire, -1);
        fires.push_back(fire);
    }
    const auto candy = patterned(80, 80, Color{1, 0.4, 0.5, 1}, true);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 6; ++column) {
            auto sprite = spriteAt(candy, Point{110.0 + column * 160, 120.0 + row * 170});
            sprite->setScale(row % 2 == 0 ? 1.25 : 1.0);
            scene->addChild(sprite);
        }
    }
    auto snow = ParticleSystem::createSnow();
    snow->setEmissionRate(40);
    snow->setPosition(Point{512, 384});
    snow->setPosVar(Point{512, 384});
    scene->addChild(snow, 2);

    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"only the fires burn", [&] { snow->setVisible(false); }},
        {"the fires burn and it snows", [&] { snow->setVisible(true); }},
        {"only the snow falls",
         [&] {
             for (const auto& fire : fires) {
                 fire->setVisible(false);
             }
         }},
    };
    for (const auto& [what, setUp] : cases) {
        SCOPED_TRACE(what);
        setUp();
        // A second for the particles to spread and the kept picture to
        // settle, then frame after frame with them moving.
        step(1.0);
        for (int frame = 0; frame < 4; ++frame) {
            step(kFrame);
            EXPECT_LT(cached->getRedrawnPixelCount(), kFramePixels / 2) << "frame " << frame;
            expectSamePicture();
        }
    }
}

TEST_F(FrameCacheTest, FiresUnderAGridOfStretchedPicturesAreRedrawnInPieces)
{
    // The last story board: fires burning under rows of candies drawn
    // smaller (or larger) than their pictures. A stretched picture is blitted
    // from a copy at its drawn size, so a rectangle around a flame cuts it
    // like any other blit instead of growing to hold it whole.
    struct Case {
        const char* name;
        double scale;
    };
    const Case cases[] = {
        {"candies drawn smaller, as on the board", 83.5 / 128.0},
        {"candies at their own size", 1.0},
        {"candies drawn larger", 1.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layBoard(c.scale);
        for (const Point& at : {Point{614, 60}, Point{170, 215}, Point{878, 614}}) {
            auto fire = ParticleSystem::createFire();
            fire->setTotalParticles(250);
            fire->setPosition(at);
            scene->addChild(fire, -1);
        }
        step(1.0);
        for (int frame = 0; frame < 4; ++frame) {
            step(kFrame);
            EXPECT_LT(cached->getRedrawnPixelCount(), kFramePixels / 2) << "frame " << frame;
            expectSamePicture();
        }
    }
}

TEST_F(FrameCacheTest, TurnedAndSpinningParticlesKeepThePicture)
{
    // Upright particles of one colour are blitted from copies at their size
    // and clip like any blit; turned ones stay triangles and grow the
    // rectangles they touch. Either way, mixed with candies drawn smaller
    // and snow falling over them, frame after frame, the picture is the one
    // drawn afresh.
    const auto round = roundGlow(Color{1, 1, 1, 1});
    struct Case {
        const char* name;
        double turn;
        double spin;
        bool roundTexture;
    };
    const Case cases[] = {
        {"a turned fire of round flames, drawn upright", 20, 0, true},
        {"a turned fire of square flames, drawn turned", 20, 0, false},
        {"spinning flames", 0, 45, false},
        {"an upright fire", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layBoard(83.5 / 128.0);
        for (const Point& at : {Point{614, 60}, Point{170, 215}, Point{878, 614}}) {
            auto fire = ParticleSystem::createFire();
            fire->setTotalParticles(250);
            fire->setTexture(round);
            fire->setRoundTexture(c.roundTexture);
            fire->setStartSpin(c.spin, c.spin / 2);
            fire->setPosition(at);
            fire->setRotation(c.turn);
            fire->setScale(0.7);
            scene->addChild(fire, -1);
        }
        // Snow over the board: rectangles then cut across flames.
        auto snow = ParticleSystem::createSnow();
        snow->setTexture(round);
        snow->setEmissionRate(40);
        snow->setPosition(Point{512, 384});
        snow->setPosVar(Point{512, 384});
        scene->addChild(snow, 2);
        step(1.0);
        for (int frame = 0; frame < 3; ++frame) {
            step(kFrame);
            expectSamePicture();
        }
    }
}

TEST_F(FrameCacheTest, QuarterTurnedAndMirroredPicturesAreTheirUprightPixelsMoved)
{
    // Turned by quarters or mirrored, a picture is drawn from a copy turned
    // pixel for pixel: mirrored within its rectangle first, then turned
    // clockwise about its centre, as SDL turns it.
    struct Case {
        const char* name;
        double rotation;
        bool flipX;
        bool flipY;
        double scale;
    };
    const Case cases[] = {
        {"a quarter turn", 90, false, false, 1.0},
        {"a quarter turn back", -90, false, false, 1.0},
        {"a half turn", 180, false, false, 1.0},
        {"three quarters, stretched", 270, false, false, 1.5},
        {"mirrored across", 0, true, false, 1.0},
        {"mirrored down, stretched", 0, false, true, 1.5},
        {"mirrored across and turned a quarter, stretched", 90, true, false, 1.5},
        {"mirrored both ways and turned back", -90, true, true, 1.0},
    };
    director().setClearColor(Color{0.2, 0.25, 0.3, 1});
    const auto picture = patterned(40, 24, Color{1, 0.4, 0.5, 1}, true);
    constexpr double kCentreX = 200;
    constexpr double kCentreY = 150;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        auto sprite = spriteAt(picture, Point{kCentreX, kCentreY});
        sprite->setScale(c.scale);
        scene->addChild(sprite);
        director().drawScene();
        const auto upright = cached->captureFrame();
        sprite->setRotation(c.rotation);
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        director().drawScene();
        const auto turned = cached->captureFrame();
        ASSERT_TRUE(upright && turned);
        // Sizes are whole, so both rectangles lie on whole pixels; the view's
        // y runs up, the picture's rows down.
        const int width = static_cast<int>(40 * c.scale);
        const int height = static_cast<int>(24 * c.scale);
        const int turns = ((static_cast<int>(c.rotation) / 90) % 4 + 4) % 4;
        const int turnedWidth = turns % 2 == 1 ? height : width;
        const int turnedHeight = turns % 2 == 1 ? width : height;
        const int uprightLeft = static_cast<int>(kCentreX) - width / 2;
        const int uprightTop = 768 - static_cast<int>(kCentreY) - height / 2;
        const int turnedLeft = static_cast<int>(kCentreX) - turnedWidth / 2;
        const int turnedTop = 768 - static_cast<int>(kCentreY) - turnedHeight / 2;
        int moved = 0;
        for (int v = 0; v < height; ++v) {
            for (int u = 0; u < width; ++u) {
                const int a = c.flipX ? width - 1 - u : u;
                const int b = c.flipY ? height - 1 - v : v;
                const std::pair<int, int> to[] = {
                    {a, b}, {height - 1 - b, a}, {width - 1 - a, height - 1 - b}, {b, width - 1 - a}};
                const auto [x, y] = to[turns];
                const Color expected = upright->getPixel(uprightLeft + u, uprightTop + v);
                const Color got = turned->getPixel(turnedLeft + x, turnedTop + y);
                // Blended from a copy, a see-through pixel may round a step apart.
                const auto near = [](double a, double b) { return std::abs(Color::toByte(a) - Color::toByte(b)) <= 1; };
                moved += near(expected.r, got.r) && near(expected.g, got.g) && near(expected.b, got.b);
            }
        }
        EXPECT_EQ(moved, width * height);

        // And nothing of it outside its turned rectangle.
        const Color clear = turned->getPixel(0, 0);
        for (int y = turnedTop - 1; y <= turnedTop + turnedHeight; ++y) {
            for (const int x : {turnedLeft - 1, turnedLeft + turnedWidth}) {
                EXPECT_EQ(Color::toByte(turned->getPixel(x, y).g), Color::toByte(clear.g)) << x << "," << y;
            }
        }
        expectSamePicture();
    }
}

TEST_F(FrameCacheTest, ASplitScreensTurnedHalvesAreRedrawnInPieces)
{
    // Two halves turned a quarter each way, shrunk, as the two-player board
    // lays them: a background, candies, a clock drawn under the board (so
    // in the kept picture), a cover fading by less than a step of a byte,
    // and sparkles over each half.
    std::vector<std::shared_ptr<Label>> clocks;
    std::vector<std::shared_ptr<LayerColor>> covers;
    std::vector<std::shared_ptr<Sprite>> candies;
    const auto candy = patterned(128, 128, Color{1, 0.4, 0.5, 1}, true);
    for (const double angle : {90.0, -90.0}) {
        auto half = Node::create();
        half->setContentSize(Size{1024, 768});
        half->setAnchorPoint(Point{0.5, 0.5});
        half->setPosition(Point{angle > 0 ? 256.0 : 768.0, 384});
        half->setScale(0.5);
        half->setRotation(angle);
        scene->addChild(half);
        auto background = spriteAt(patterned(64, 48, Color{0.3, 0.6, 0.9, 1}, false), Point{512, 384});
        background->setScale(16);
        half->addChild(background, -2);
        auto clock = Label::create("1:30", "", 40);
        clock->setPosition(Point{900, 700});
        half->addChild(clock, -1);
        clocks.push_back(clock);
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 9; ++column) {
                auto sprite = spriteAt(candy, Point{70.0 + column * 110.5, 60.0 + row * 100.25});
                sprite->setScale(83.5 / 128.0);
                half->addChild(sprite);
                candies.push_back(sprite);
            }
        }
        auto sparkles = ParticleSystem::createSnow();
        sparkles->setEmissionRate(40);
        sparkles->setPosition(Point{512, 384});
        sparkles->setPosVar(Point{512, 384});
        half->addChild(sparkles, 1);
        auto cover = LayerColor::create(Color{0, 0, 0, 0.2}, Size{1024, 768});
        half->addChild(cover, 2);
        covers.push_back(cover);
    }
    step(1.0);
    for (int second = 29; second > 26; --second) {
        SCOPED_TRACE(second);
        for (const auto& clock : clocks) {
            clock->setString("1:" + std::to_string(second));
        }
        for (const auto& cover : covers) {
            cover->setOpacity(cover->getOpacity() + 0.0001);
        }
        candies[second]->setPosition(candies[second]->getPosition() + Point{3, 2});
        step(kFrame);
        EXPECT_LT(cached->getRedrawnPixelCount(), kFramePixels / 2);
        expectSamePicture();
        for (int frame = 0; frame < 3; ++frame) {
            step(kFrame);
            EXPECT_LT(cached->getRedrawnPixelCount(), kFramePixels / 2) << "frame " << frame;
            expectSamePicture();
        }
    }
    // With the sparkles still, the clock's change is a little of the frame.
    for (const auto& child : scene->getChildren()) {
        for (const auto& node : child->getChildren()) {
            if (auto* sparkles = dynamic_cast<ParticleSystem*>(node.get())) {
                sparkles->setVisible(false);
            }
        }
    }
    step(kFrame);
    step(kFrame);
    clocks[0]->setString("1:26");
    step(kFrame);
    EXPECT_LT(cached->getRedrawnPixelCount(), kFramePixels / 20);
    expectSamePicture();
    covers[1]->setOpacity(covers[1]->getOpacity() + 0.0001);
    step(kFrame);
    EXPECT_EQ(cached->getDrawnCallCount(), 0u) << "a fade by less than a step of a byte draws nothing";
}

TEST_F(FrameCacheTest, AFiresPuffsSummedAddUpAsTheyAddOneByOne)
{
    // Glowing puffs of every size, colour and fade piled over a pattern and
    // over one another till they saturate: one call of them all (summed
    // into one picture) draws what a call for each puff draws, to the bit.
    const auto puff = roundGlow(Color{1, 0.9, 0.7, 1});
    std::vector<RenderVertex> all;
    std::vector<int> allIndices;
    std::vector<std::pair<std::vector<RenderVertex>, std::vector<int>>> each;
    for (int i = 0; i < 60; ++i) {
        const float size = 6.0f + static_cast<float>((i * 7) % 50);
        const float left = 300.0f + static_cast<float>((i * 37) % 120) - size / 2;
        const float top = 300.0f + static_cast<float>((i * 53) % 90) - size / 2;
        const Color color{0.76 * (i % 5) / 4.0, 0.25 + 0.1 * (i % 3), 0.12, 0.2 + 0.8 * ((i * 3) % 7) / 6.0};
        const std::vector<RenderVertex> corners = {{left, top, 0, 0, color},
                                                   {left + size, top, 1, 0, color},
                                                   {left, top + size, 0, 1, color},
                                                   {left + size, top + size, 1, 1, color}};
        const int first = static_cast<int>(all.size());
        all.insert(all.end(), corners.begin(), corners.end());
        for (const int corner : {0, 1, 2, 2, 1, 3}) {
            allIndices.push_back(first + corner);
        }
        each.push_back({corners, {0, 1, 2, 2, 1, 3}});
    }
    const auto drawFrame = [&](HeadlessBackend& backend, bool summed) {
        backend.beginFrame(Color{0.2, 0.1, 0.3, 1});
        for (int stripe = 0; stripe < 16; ++stripe) {
            backend.fillRect(Rect{260.0 + stripe * 13, 260, 7, 200}, Color{0.3, 0.6, 0.4, 0.8});
        }
        if (summed) {
            backend.drawTriangles(puff.get(), all, allIndices, BlendMode::Additive);
        } else {
            for (const auto& [vertices, indices] : each) {
                backend.drawTriangles(puff.get(), vertices, indices, BlendMode::Additive);
            }
        }
        backend.endFrame();
    };
    for (const bool framed : {false, true}) {
        SCOPED_TRACE(framed ? "with the frame cache" : "drawn straight");
        cached->setFrameCacheEnabled(framed);
        reference->setFrameCacheEnabled(framed);
        drawFrame(*cached, true);
        drawFrame(*reference, false);
        expectSameFrames();
    }
}

TEST_F(FrameCacheTest, ACoverFainterThanAStepOfAByteIsNotDrawn)
{
    // The boards' touch-catching overlay is black at 0.8/255: drawn, it
    // would only round pixels a step darker in every redrawn rectangle.
    auto background = spriteAt(patterned(64, 48, Color{0.3, 0.6, 0.9, 1}, false), Point{512, 384});
    background->setScale(16);
    scene->addChild(background);
    director().drawScene();
    director().drawScene();
    const auto bare = cached->captureFrame();
    auto cover = LayerColor::create(Color{0, 0, 0, 0.8 / 255.0}, Size{1024, 768});
    scene->addChild(cover);
    director().drawScene();
    EXPECT_EQ(cached->getDrawnCallCount(), 0u);
    const auto covered = cached->captureFrame();
    ASSERT_TRUE(bare && covered);
    EXPECT_EQ(differingShare(*bare, *covered, 0), 0.0);
    // A step of a byte shows.
    cover->setOpacity(1.0 / 255.0);
    director().drawScene();
    EXPECT_GT(cached->getDrawnCallCount(), 0u);
    expectSamePicture();
}

TEST_F(FrameCacheTest, APictureGrowingFrameByFrameLeavesNoCopiesBehind)
{
    // Each size a picture is drawn at is a copy of its own; the copies of
    // sizes no longer drawn go, so a candy popping in does not fill memory.
    const auto candy = patterned(128, 128, Color{1, 0.4, 0.5, 1}, true);
    auto popping = spriteAt(candy, Point{300, 300});
    scene->addChild(popping);
    auto still = spriteAt(candy, Point{700, 300});
    still->setScale(0.65);
    scene->addChild(still);
    constexpr int kGrowingFrames = 30;
    for (int frame = 1; frame <= kGrowingFrames; ++frame) {
        popping->setScale(0.1 + frame * 0.05);
        expectSamePicture();
    }
    EXPECT_GT(reference->getScaledCopyCount(), 10u);
    // Drawn whole frame after frame (no cache to skip the still candy), at
    // its own size the popped candy needs no copy and the still one keeps its one.
    popping->setScale(1.0);
    director().setBackend(reference);
    for (int frame = 0; frame < 2 * kGrowingFrames; ++frame) {
        director().drawScene();
    }
    EXPECT_EQ(reference->getScaledCopyCount(), 1u);
    expectSamePicture();
}

TEST_F(FrameCacheTest, AMoverOverATurnedPictureRedrawsOnlyAroundItself)
{
    // A candy moving under the corner of a large picture turned by no
    // quarter (a menu button mid-wiggle), and the picture turning over it:
    // each pixel of the turned picture reads the picture where its centre
    // falls, so the rectangles around the candy cut it as any blit, and the
    // picture is the one drawn afresh.
    auto background = spriteAt(patterned(64, 48, Color{0.3, 0.6, 0.9, 1}, false), Point{512, 384});
    background->setScale(16);
    scene->addChild(background, -2);
    auto turned = spriteAt(patterned(300, 240, Color{1, 0.4, 0.5, 1}, true), Point{512, 384});
    turned->setRotation(7);
    turned->setScale(1.1);
    scene->addChild(turned);
    // Under the turned picture, so the picture is drawn again over it.
    auto candy = spriteAt(patterned(40, 40, Color{0.9, 0.9, 0.2, 1}, true), Point{380, 280});
    scene->addChild(candy, -1);
    expectSamePicture();
    expectSamePicture();
    for (int frame = 1; frame <= 6; ++frame) {
        SCOPED_TRACE(frame);
        candy->setPosition(Point{380.0 + frame * 3, 280.0 + frame * 2});
        expectSamePicture();
        // The first move keeps the picture under the candy; from the next
        // on, two 48 px rectangles (the candy's place before and now) are
        // drawn, not the turned picture's 380 x 320 px.
        if (frame > 1) {
            EXPECT_LT(cached->getRedrawnPixelCount(), 2 * 56 * 56);
        }
    }
    for (double degrees : {-5.0, 3.0, 11.5}) {
        SCOPED_TRACE(degrees);
        turned->setRotation(degrees);
        expectSamePicture();
        candy->setPosition(Point{360, 300});
        expectSamePicture();
    }
}

TEST_F(FrameCacheTest, AClipSetBeforeTheFirstChangeStillClips)
{
    // Straight to the back ends: a clip, then a rectangle moving across its
    // edge, frame after frame, so the kept picture ends inside the clip.
    const auto drawFrame = [](HeadlessBackend& backend, double x) {
        backend.beginFrame(Color{0.2, 0.3, 0.4, 1});
        backend.fillRect(Rect{0, 0, 1024, 768}, Color{0.9, 0.9, 0.8, 1});
        backend.setClipRect(Rect{100, 100, 200, 200});
        backend.fillRect(Rect{x, 150, 150, 100}, Color{0.8, 0.1, 0.1, 0.7});
        backend.setClipRect(std::nullopt);
        backend.fillRect(Rect{600, 600, 50, 50}, Color{0.1, 0.1, 0.8, 1});
        backend.endFrame();
    };
    for (double x : {20.0, 40.0, 60.0, 80.0, 250.0, 260.0}) {
        SCOPED_TRACE(x);
        drawFrame(*cached, x);
        drawFrame(*reference, x);
        expectSameFrames();
    }
}

TEST_F(FrameCacheTest, AMeshRedrawnInPartReadsItsPictureAsWhenDrawnWhole)
{
    // One call of two tilted squares far apart: a small one reading four
    // pixels of the picture to each drawn, a large one reading one. Drawn
    // whole the call reads the picture as it is; a rectangle moving by the
    // small square (under it, so the square is drawn again) redraws only
    // that part, which must read the picture the same.
    const auto texture = Texture2D::create(test::pixelStripes(96));
    std::vector<RenderVertex> vertices;
    test::addTiltedSquare(vertices, 150, 150, 24, 0.3, 0.6F);
    test::addTiltedSquare(vertices, 600, 400, 96, 0.3);
    const std::vector<int> indices{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    const auto drawFrame = [&](HeadlessBackend& backend, double x) {
        backend.beginFrame(Color{0.2, 0.3, 0.4, 1});
        backend.fillRect(Rect{x, 140, 12, 12}, Color{0.8, 0.1, 0.1, 1});
        backend.drawTriangles(texture.get(), vertices, indices, BlendMode::Normal);
        backend.endFrame();
    };
    for (double x : {130.0, 134.0, 138.0, 142.0}) {
        SCOPED_TRACE(x);
        drawFrame(*cached, x);
        drawFrame(*reference, x);
        expectSameFrames();
    }
}

} // namespace
} // namespace quorvane
