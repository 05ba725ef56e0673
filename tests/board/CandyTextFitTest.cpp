// Every sum stays inside its candy's white rim: for each candy picture and
// the widest sums the generators make from the curriculum (and those that
// once crossed the purple egg's rim), a candy is made as the board makes
// it, drawn headless with the build's art, and each pixel of the sum's box
// must lie inside the rim. What lies inside is read off the drawn picture
// itself, not from the shapes the board assumes: the candy is drawn over
// black and over white, which gives each pixel's coverage; the rim is the
// opaque white reached from outside the candy, and everything it encloses
// is inside. Both layouts.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardSceneTest.h"
#include "board/CandyShape.h"
#include "data/model/SkillType.h"
#include "data/util/QuorvaneRandom.h"
#include "equations/Equation.h"
#include "equations/SkillTypeValues.h"
#include "equations/generators/BaseEquationGenerator.h"
#include "equations/generators/EquationGeneratorResponse.h"
#include "equations/generators/EquationGenerators.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "shell/media/FontUtil.h"
#include "shell/media/WebpTextureLoader.h"
#include "support/TextContrast.h"

namespace quorvane {
namespace {

// Boards generated for each skill type of the curriculum.
constexpr int kBoardsPerSkillType = 12;
constexpr int kCandiesPerBoard = 36;
// The widest sums kept, by their drawn width.
constexpr std::size_t kWidest = 6;
// A pixel this white (every channel), opaque, is the rim's.
constexpr double kRimWhite = 0.97;
// Coverage from which a pixel is the candy's.
constexpr double kCovered = 0.5;
// Candies are laid out this much apart, in their largest picture's size.
constexpr double kCellRoom = 1.15;
// Pixels of ground around a candy's picture kept when its rim is traced.
constexpr int kGround = 3;

// The sums that crossed the purple egg's rim on a board once.
const char* const kSeenCrossing[] = {"68-50", "80-50", "78-10", "10+10"};

// The widest texts the generators make for every skill type of the
// curriculum's store, widest first.
std::vector<std::string> widestSums()
{
    QuorvaneRandom::getSharedInstance().seed(4242);
    std::set<std::string> texts;
    const auto records = SkillType::findAll();
    for (const auto& served : EquationGenerators::createGenerators()) {
        auto generator = std::dynamic_pointer_cast<BaseEquationGenerator>(served);
        if (!generator) {
            continue;
        }
        for (const auto& record : records) {
            if (SkillTypeValues::kindOf(record) != generator->getSkillTypeClass()) {
                continue;
            }
            const SkillTypeValues values = SkillTypeValues::of(record);
            for (int board = 0; board < kBoardsPerSkillType; ++board) {
                const auto answers = generator->chooseAnswerFrom(values, std::nullopt, nullptr);
                if (answers.empty()) {
                    continue;
                }
                const auto response =
                    generator->generateEquationsFrom(values, {}, nullptr, answers, answers, kCandiesPerBoard);
                for (const auto& equation : response->equations()) {
                    if (!equation->description().empty()) {
                        texts.insert(equation->description());
                    }
                }
            }
        }
    }
    std::vector<std::pair<double, std::string>> byWidth;
    for (const auto& text : texts) {
        byWidth.emplace_back(Label::measure(text, FontUtil::numberFont(), FontUtil::candyFontSize()).width, text);
    }
    std::sort(byWidth.rbegin(), byWidth.rend());
    std::vector<std::string> widest;
    for (std::size_t i = 0; i < byWidth.size() && widest.size() < kWidest; ++i) {
        widest.push_back(byWidth[i].second);
    }
    return widest;
}

// Which pixels of a frame lie inside a candy's rim, from the candy drawn
// alone over black and over white.
class InsideTheRim {
public:
    // Over the box of the frames (pixels from the top left) that holds one
    // candy with some ground around it.
    InsideTheRim(const Image& overBlack, const Image& overWhite, const test::PixelBox& box)
        : left(box.left), top(box.top), width(box.width), height(box.height),
          outer(static_cast<std::size_t>(width * height), false)
    {
        std::vector<Point> todo;
        const auto reach = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= width || y >= height || outer[index(x, y)]) {
                return;
            }
            if (!rimOrOutside(overBlack.getPixel(left + x, top + y), overWhite.getPixel(left + x, top + y))) {
                return;
            }
            outer[index(x, y)] = true;
            todo.push_back(Point{static_cast<double>(x), static_cast<double>(y)});
        };
        for (int x = 0; x < width; ++x) {
            reach(x, 0);
            reach(x, height - 1);
        }
        for (int y = 0; y < height; ++y) {
            reach(0, y);
            reach(width - 1, y);
        }
        while (!todo.empty()) {
            const Point at = todo.back();
            todo.pop_back();
            const int x = static_cast<int>(at.x);
            const int y = static_cast<int>(at.y);
            reach(x + 1, y);
            reach(x - 1, y);
            reach(x, y + 1);
            reach(x, y - 1);
        }
    }

    // Whether the frame's pixel lies inside the rim.
    bool inside(int frameX, int frameY) const
    {
        const int x = frameX - left;
        const int y = frameY - top;
        return x >= 0 && y >= 0 && x < width && y < height && !outer[index(x, y)];
    }

private:
    // Uncovered, or the rim's opaque white (its colour with the black
    // taken out of it).
    static bool rimOrOutside(const Color& overBlack, const Color& overWhite)
    {
        const double coverage =
            1.0 - std::max({overWhite.r - overBlack.r, overWhite.g - overBlack.g, overWhite.b - overBlack.b, 0.0});
        if (coverage < kCovered) {
            return true;
        }
        return std::min({overBlack.r, overBlack.g, overBlack.b}) / coverage >= kRimWhite;
    }

    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * width + x); }

    int left;
    int top;
    int width;
    int height;
    std::vector<bool> outer;
};

class CandyTextFitTest : public BoardSceneTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        setUpFor(GetParam() ? DeviceProfile::phone() : DeviceProfile::tablet());
        FontUtil::installFontTable();
        loader = WebpTextureLoader::install();
        const Size pixels = director().getWinSizeInPixels();
        backend = HeadlessBackend::create(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
        ASSERT_NE(backend, nullptr);
        director().setBackend(backend);
    }

    void TearDown() override
    {
        if (loader) {
            loader->waitForPendingWrites();
        }
        BoardSceneTest::TearDown();
    }

    // Candies side by side over a flat ground, their sums hidden, drawn over
    // black and over white; the scene stays running for the sums' boxes.
    std::optional<std::pair<Image, Image>> drawPage(const std::vector<std::shared_ptr<IconWithText>>& candies)
    {
        auto scene = SceneNode::create();
        auto ground = LayerColor::create(Color::black(), director().getWinSize());
        scene->addChild(ground, -1);
        std::vector<std::unique_ptr<test::HiddenText>> hidden;
        for (const auto& candy : candies) {
            candy->addToParent(*scene, 1);
            hidden.push_back(std::make_unique<test::HiddenText>(*candy->getLabel()));
        }
        director().replaceScene(scene);
        director().applyPendingSceneChange();
        auto overBlack = director().snapshot();
        ground->setColor(Color::white());
        auto overWhite = director().snapshot();
        if (!overBlack || !overWhite) {
            return std::nullopt;
        }
        return std::make_pair(std::move(*overBlack), std::move(*overWhite));
    }

    // A node's box on the frame, widened by `margin` pixels on every side.
    test::PixelBox pixelBoxOf(const Image& frame, const Node& node, int margin)
    {
        const Rect box = node.getBoundingBox();
        const Node* parent = node.getParent();
        const Point low = parent ? parent->convertToWorldSpace(box.origin) : box.origin;
        const Point high = parent ? parent->convertToWorldSpace(Point{box.getMaxX(), box.getMaxY()})
                                  : Point{box.getMaxX(), box.getMaxY()};
        const double scale = frame.getWidth() / director().getWinSize().width;
        const int left = static_cast<int>(std::floor(std::min(low.x, high.x) * scale)) - margin;
        const int right = static_cast<int>(std::ceil(std::max(low.x, high.x) * scale)) + margin;
        const int bottom = static_cast<int>(std::ceil(std::max(low.y, high.y) * scale)) + margin;
        const int topEdge = static_cast<int>(std::floor(std::min(low.y, high.y) * scale)) - margin;
        return test::PixelBox{left, frame.getHeight() - bottom, right - left, bottom - topEdge};
    }

    std::shared_ptr<WebpTextureLoader> loader;
    std::shared_ptr<HeadlessBackend> backend;
};

TEST_P(CandyTextFitTest, EverySumLiesInsideItsCandysRim)
{
    auto board = show(VortleScene::scene(VortleScene::ScreenName, GameBoardDetail::ModePractice));
    ASSERT_TRUE(board && board->getLand());
    std::vector<std::string> sums = widestSums();
    ASSERT_EQ(sums.size(), kWidest) << "the curriculum's generators made too few sums";
    std::string listed;
    for (const auto& sum : sums) {
        listed += (listed.empty() ? "" : " ") + sum;
    }
    RecordProperty("widest_sums", listed);
    std::printf("Widest sums: %s\n", listed.c_str());
    sums.insert(sums.end(), std::begin(kSeenCrossing), std::end(kSeenCrossing));
    // Every candy made while the board stands, as it makes its own.
    std::vector<std::pair<std::string, std::shared_ptr<IconWithText>>> candies;
    Size cell;
    for (std::size_t picture = 0; picture < VortleScene::CandyPictures.size(); ++picture) {
        for (const std::string& sum : sums) {
            auto candy = board->makeCandyTile(sum, static_cast<int>(picture), Point{}, 0);
            ASSERT_TRUE(candy->getIconSprite() && candy->getLabel());
            const Rect box = candy->getIconSprite()->getBoundingBox();
            cell = Size{std::max(cell.width, box.size.width), std::max(cell.height, box.size.height)};
            candies.emplace_back(std::string(VortleScene::CandyPictures[picture]) + " \"" + sum + "\"", candy);
        }
    }
    // Laid out in pages of a grid, a little apart, so a page is drawn once.
    const Size view = director().getWinSize();
    cell = Size{cell.width * kCellRoom, cell.height * kCellRoom};
    const int columns = std::max(1, static_cast<int>(view.width / cell.width));
    const int rows = std::max(1, static_cast<int>(view.height / cell.height));
    const std::size_t perPage = static_cast<std::size_t>(columns * rows);
    for (std::size_t first = 0; first < candies.size(); first += perPage) {
        std::vector<std::shared_ptr<IconWithText>> page;
        for (std::size_t i = first; i < std::min(candies.size(), first + perPage); ++i) {
            const int place = static_cast<int>(i - first);
            candies[i].second->setPosition(
                Point{cell.width * (place % columns + 0.5), view.height - cell.height * (place / columns + 0.5)});
            page.push_back(candies[i].second);
        }
        const auto frames = drawPage(page);
        ASSERT_TRUE(frames);
        for (std::size_t i = first; i < first + page.size(); ++i) {
            const auto& [name, candy] = candies[i];
            SCOPED_TRACE(name);
            const InsideTheRim rim(frames->first, frames->second,
                                   pixelBoxOf(frames->first, *candy->getIconSprite(), kGround));
            const test::PixelBox box = test::labelPixelBox(director(), frames->first, *candy->getLabel());
            ASSERT_TRUE(rim.inside(box.left + box.width / 2, box.top + box.height / 2)) << "the candy is drawn";
            // Each pixel of the sum's box but its edge ones (shared with what is around it).
            int outside = 0;
            Point example;
            for (int y = box.top + 1; y < box.top + box.height - 1; ++y) {
                for (int x = box.left + 1; x < box.left + box.width - 1; ++x) {
                    if (!rim.inside(x, y)) {
                        ++outside;
                        example = Point{static_cast<double>(x - box.left), static_cast<double>(y - box.top)};
                    }
                }
            }
            EXPECT_EQ(outside, 0) << "pixels of the sum's " << box.width << "x" << box.height
                                  << " box on or past the rim, e.g. (" << example.x << ", " << example.y
                                  << ") from its top left";
        }
    }
}

// The shapes the board assumes, against their art's numbers: a point just
// inside each rim is inside, one on the rim is not, and a box is fitted to
// the largest scale whose corners stay inside.
TEST(CandyShapeTest, RimsAndFitsFollowTheArt)
{
    const double m = CandyShape::kRimMargin;
    const struct {
        const char* picture;
        Point in;
        Point on;
    } cases[] = {
        {"blue_oval", {64.0 + 55.0 - m - 0.5, 64.0}, {64.0 + 55.0, 64.0}},
        {"blue_round", {64.0, 64.0 - 49.0 + m + 0.5}, {64.0, 64.0 - 49.0}},
        {"green_round", {64.0, 19.0 + m + 0.5}, {64.0, 19.0}},
        {"pink_rectangle", {64.0 - 53.0 + m + 0.5, 64.0}, {64.0, 64.0 + 31.0}},
        {"purple_oval", {64.0 + 37.0 - m - 0.5, 64.0}, {64.0 + 37.0, 64.0}},
        {"red_round", {64.0 - 35.0 + m + 0.5, 64.0}, {64.0 - 35.0, 64.0}},
        {"yellow_rectangle", {64.0 + 43.0 - m - 0.5, 64.0}, {64.0 + 43.0 - 1.0, 60.0 + 43.0 - 1.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        const CandyShape& shape = CandyShape::of(c.picture);
        EXPECT_TRUE(shape.contains(c.in));
        EXPECT_FALSE(shape.contains(c.on));
        const Size sum{60.0, 24.0};
        const double scale = shape.fitScale(sum, 10.0);
        ASSERT_GT(scale, 0.0);
        const auto cornersIn = [&](double s) {
            const double x = s * sum.width / 2.0;
            const double y = s * sum.height / 2.0;
            return shape.contains({64.0 - x, 64.0 - y}) && shape.contains({64.0 + x, 64.0 - y})
                && shape.contains({64.0 - x, 64.0 + y}) && shape.contains({64.0 + x, 64.0 + y});
        };
        EXPECT_TRUE(cornersIn(scale));
        EXPECT_FALSE(cornersIn(scale * 1.01)) << "the largest such scale";
        EXPECT_DOUBLE_EQ(shape.fitScale(sum, scale / 2.0), scale / 2.0) << "never above the limit";
    }
    // The egg is narrower than the bean lying on its side: the same sum fits smaller.
    EXPECT_LT(CandyShape::of("purple_oval").fitScale({60.0, 24.0}, 10.0),
              CandyShape::of("blue_oval").fitScale({60.0, 24.0}, 10.0));
}

INSTANTIATE_TEST_SUITE_P(Layouts, CandyTextFitTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Phone" : "Tablet"; });

} // namespace
} // namespace quorvane
