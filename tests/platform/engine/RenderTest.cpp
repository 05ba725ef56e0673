// Drawing through the headless back end, images and the texture cache.
#include <gtest/gtest.h>

#include <webp/encode.h>

#include <fstream>

#include "platform/engine/Label.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/ProgressBar.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

class RenderTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // 1024 by 768 matches the 767 that at() uses to flip rows.
        backend = HeadlessBackend::create(1024, 768);
        ASSERT_NE(backend, nullptr);
        director().setBackend(backend);
        scene = runScene();
        // A full-screen blue layer at z −10 sits behind every test's nodes, so any pixel that
        // nothing else covers reads blue.
        scene->addChild(LayerColor::create(Color::blue()), -10);
    }

    // The frame's pixel under an engine point (origin bottom left).
    static Color at(const Image& image, double x, double y)
    {
        // Image rows run from the top while engine y runs up, so the row is 767 − y. Coordinates
        // are truncated to whole pixels.
        return image.getPixel(static_cast<int>(x), static_cast<int>(767 - y));
    }

    static void expectColor(const Color& actual, const Color& expected)
    {
        // Alpha is not compared; the 0.02 tolerance allows for rounding to 8-bit channels.
        EXPECT_NEAR(actual.r, expected.r, 0.02);
        EXPECT_NEAR(actual.g, expected.g, 0.02);
        EXPECT_NEAR(actual.b, expected.b, 0.02);
    }

    static std::shared_ptr<Sprite> square(const Color& tint, double size = 100)
    {
        // A white image, so the tint alone decides the drawn colour.
        auto sprite = Sprite::createWithTexture(
            Texture2D::create(Image(static_cast<int>(size), static_cast<int>(size), Color::white())));
        sprite->setColor(tint);
        return sprite;
    }

    std::shared_ptr<HeadlessBackend> backend;
    std::shared_ptr<SceneNode> scene;
};

TEST_F(RenderTest, ColouredSpriteAndLabelReachThePng)
{
    auto red = square(Color::red());
    red->setPosition(Point{200, 200});
    scene->addChild(red);
    auto faded = square(Color::green());
    faded->setPosition(Point{500, 200});
    faded->setOpacity(0.5);
    scene->addChild(faded);
    auto turned = square(Color::red());
    turned->setPosition(Point{200, 600});
    turned->setRotation(45);
    scene->addChild(turned);
    auto label = Label::create("Quorvane", "", 64);
    label->setPosition(Point{700, 500});
    scene->addChild(label);

    step(kFrame);
    const auto path = temporaryDirectory() / "frame.png";
    auto snapshot = director().snapshot();
    ASSERT_TRUE(snapshot);
    ASSERT_TRUE(snapshot->savePng(path));
    auto image = Image::loadFile(path);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->getWidth(), 1024);
    ASSERT_EQ(image->getHeight(), 768);

    // The checks expect the 100-pixel square centred on 200, spanning 150 to 250, so x = 140 falls
    // on the blue behind it.
    expectColor(at(*image, 200, 200), Color::red());
    expectColor(at(*image, 140, 200), Color::blue());
    // Half-opaque green over blue gives half of each: (0, 0.5, 0.5).
    expectColor(at(*image, 500, 200), Color{0, 0.5, 0.5});
    // The turned square reaches its corners' diagonal, not its old corners.
    expectColor(at(*image, 200, 600 + 65), Color::red());
    // The offset (45, 45) lies (45 + 45)/√2 ≈ 63.6 along the turned square's axis, past its
    // half-side of 50, so it shows the background. The point straight up 65 is within the
    // half-diagonal of about 70.7.
    expectColor(at(*image, 200 + 45, 600 + 45), Color::blue());

    // The label's box holds white text on the blue, and nothing spills outside it.
    const Rect box = label->getBoundingBox();
    EXPECT_GT(box.size.width, 200);
    int white = 0;
    for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
        for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y) {
            white += at(*image, x, y).r > 0.9 ? 1 : 0;
        }
    }
    // More than 500 pixels with red above 0.9 inside the box; the blue layer cannot produce that
    // much red.
    EXPECT_GT(white, 500);
    expectColor(at(*image, box.getMinX() - 5, box.getMidY()), Color::blue());

    // The window-less frame is kept as drawn.
    auto frame = backend->captureFrame();
    ASSERT_TRUE(frame);
    expectColor(at(*frame, 200, 200), Color::red());
}

TEST_F(RenderTest, ProgressBarDrawsItsFilledPart)
{
    auto bar = ProgressBar::create(square(Color::red(), 200));
    bar->setType(ProgressBar::Type::Bar);
    bar->setMidpoint(Point{0, 0});
    bar->setBarChangeRate(Point{1, 0});
    bar->setPercentage(150);
    // A percentage above 100 is clamped to 100.
    EXPECT_DOUBLE_EQ(bar->getPercentage(), 100.0);
    bar->setPercentage(25);
    bar->setPosition(Point{300, 300});
    scene->addChild(bar);
    step(kFrame);
    // The 200-pixel bar is centred at 300 and spans 200 to 400. With the midpoint at the left edge
    // and only x changing, 25 percent fills 200 to 250, so 210 is red and 260 is blue, while the
    // full height stays filled.
    auto frame = backend->captureFrame();
    ASSERT_TRUE(frame);
    expectColor(at(*frame, 210, 300), Color::red()); // inside the first quarter
    expectColor(at(*frame, 260, 300), Color::blue());
    expectColor(at(*frame, 210, 390), Color::red()); // full height
}

TEST_F(RenderTest, MissingImageGivesAnEmptySprite)
{
    auto sprite = Sprite::create("Assets/image/quorvane/none/missing.webp");
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->hasTexture());
    EXPECT_EQ(sprite->getContentSize(), (Size{0, 0}));
    sprite->setPosition(Point{100, 100});
    scene->addChild(sprite);
    step(kFrame);
    // A second attempt also yields no texture, and no failed load leaves an entry in the cache.
    EXPECT_EQ(Sprite::create("Assets/image/quorvane/none/missing.webp")->hasTexture(), false);
    EXPECT_EQ(TextureCache::getSharedInstance().getTextureCount(), 0u);
    expectColor(at(*backend->captureFrame(), 100, 100), Color::blue());
}

TEST_F(RenderTest, WebpAndPngFilesAreDecodedOnceAndCached)
{
    Image art(4, 2, Color::fromBytes(200, 40, 10));
    art.setPixel(0, 0, Color::fromBytes(10, 20, 250));
    std::uint8_t* encoded = nullptr;
    // Lossless, so the decoded pixels can be compared exactly.
    const std::size_t size = WebPEncodeLosslessRGBA(art.data(), 4, 2, art.getPitch(), &encoded);
    ASSERT_GT(size, 0u);
    const auto webpPath = temporaryDirectory() / "art.webp";
    std::ofstream(webpPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(encoded), static_cast<std::streamsize>(size));
    WebPFree(encoded);
    const auto pngPath = temporaryDirectory() / "art.png";
    ASSERT_TRUE(art.savePng(pngPath));

    int decodes = 0;
    TextureCache& cache = TextureCache::getSharedInstance();
    // The loader counts real decodes, so a second addImage for the same path must be served from
    // the cache.
    cache.setImageLoader([&decodes](const std::string&, const std::filesystem::path& fullPath) {
        ++decodes;
        return Image::loadFile(fullPath);
    });
    for (const auto& path : {webpPath, pngPath}) {
        SCOPED_TRACE(path.string());
        // Reset for each path, so each format must decode exactly once on its own.
        decodes = 0;
        auto first = cache.addImage(path.string());
        auto second = cache.addImage(path.string());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first, second);
        EXPECT_EQ(decodes, 1);
        EXPECT_EQ(first->getContentSize(), (Size{4, 2}));
        EXPECT_EQ(first->getImage().getPixel(0, 0), Color::fromBytes(10, 20, 250));
        EXPECT_EQ(first->getImage().getPixel(3, 1), Color::fromBytes(200, 40, 10));
    }
}

TEST_F(RenderTest, CorruptImageFilesAreRefusedNotTrusted)
{
    const auto path = temporaryDirectory() / "broken.webp";
    // A RIFF/WEBP header followed by junk must be refused both by direct loading and by the cache.
    std::ofstream(path, std::ios::binary) << "RIFF\xff\xff\xff\x7fWEBPVP8 garbage";
    EXPECT_FALSE(Image::loadFile(path));
    EXPECT_EQ(TextureCache::getSharedInstance().addImage(path.string()), nullptr);
    EXPECT_FALSE(Image::decodeWebp(""));
    EXPECT_TRUE(Image(0, 5).isEmpty());
    // Zero or oversized dimensions give an empty image.
    EXPECT_TRUE(Image(Image::kMaxDimension + 1, 1).isEmpty());
}

TEST_F(RenderTest, SubImagesStayInsideTheImage)
{
    Image image(4, 4, Color::red());
    image.setPixel(3, 3, Color::green());
    // A request running past the edge is clipped to the 2 by 2 region that exists, which keeps the
    // green corner at (1, 1).
    const Image corner = image.subImage(2, 2, 10, 10);
    EXPECT_EQ(corner.getWidth(), 2);
    EXPECT_EQ(corner.getPixel(1, 1), Color::green());
    EXPECT_TRUE(image.subImage(5, 0, 2, 2).isEmpty());
    // Starting at −3 with size 2 ends before 0, so nothing remains.
    EXPECT_TRUE(image.subImage(-3, -3, 2, 2).isEmpty());
}

TEST_F(RenderTest, ReducedImagesAverageTheirBlocksByAlpha)
{
    // A transparent pixel lends no colour: a red one among transparent
    // green ones stays red, only fainter. Blocks cut by the edge average
    // the pixels they hold.
    Image image(3, 3, Color::clear());
    image.setPixel(0, 0, Color::fromBytes(255, 0, 0));
    image.setPixel(1, 0, Color::fromBytes(0, 255, 0, 0));
    image.setPixel(2, 0, Color::fromBytes(0, 0, 255));
    image.setPixel(2, 1, Color::fromBytes(255, 255, 255));
    image.setPixel(2, 2, Color::fromBytes(10, 20, 30, 200));
    // Reducing by 2 rounds 3 up to 2 blocks. Block (0,0) holds opaque red, transparent green and
    // two clear pixels: alpha is 255/4 = 63.75, so 64, and only red carries weight, so the colour
    // stays 255, 0, 0. Block (1,0) holds only blue and white: (0 + 255)/2 = 127.5, so 128 for red
    // and green, and 255 for blue.
    const Image half = image.reduced(2);
    ASSERT_EQ(half.getWidth(), 2);
    ASSERT_EQ(half.getHeight(), 2);
    EXPECT_EQ(half.getPixel(0, 0), Color::fromBytes(255, 0, 0, 64));
    EXPECT_EQ(half.getPixel(1, 0), Color::fromBytes(128, 128, 255));
    // The bottom-left block holds only clear pixels. The corner block holds only (10, 20, 30,
    // 200), which passes through unchanged.
    EXPECT_EQ(half.getPixel(0, 1), Color::fromBytes(0, 0, 0, 0));
    EXPECT_EQ(half.getPixel(1, 1), Color::fromBytes(10, 20, 30, 200));
    // A factor of 1 keeps both the size and the pixels.
    const Image same = image.reduced(1);
    EXPECT_EQ(same.getPixel(2, 2), image.getPixel(2, 2));
    EXPECT_EQ(same.getWidth(), 3);
}

} // namespace
} // namespace quorvane
