// Every text a child or a grown-up must read stands out from what is behind
// it: every registered screen is opened as the game opens it, on the tablet
// and on the phone, left to settle and drawn headless; each shown label's
// text must reach the 4.5:1 contrast asked of body text (WCAG), measured on
// the frame as tests/support/TextContrast.h measures one label. A screen is
// drawn once with its texts and once with all of them hidden (plates and
// other children stay), and each label is measured inside its own box; a
// label whose box meets another label's is measured alone, so a neighbour's
// letters never count as its own. Labels behind a later-drawn layer (the
// mask of a popup or gate) are not meant to be read while it is up, and
// labels that draw nothing the eye can tell apart (faded out, covered) are
// the layout census's matter. The few texts that are decoration are listed
// with their reasons.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenCensus.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "platform/skeleton/SkeletonNode.h"
#include "shell/screens/ScreenRegistry.h"
#include "support/TextContrast.h"

// A namespace of its own: the unity build joins this file with the other censuses.
namespace quorvane::contrastcensus {
namespace {

constexpr double kReadableContrast = 4.5;
// Below this displayed opacity a text is not meant to be read (as in the
// layout census).
constexpr double kShownOpacity = 0.15;
// A node over this share of the screen, drawn after a label, is a layer over
// it (a popup's mask), not its background.
constexpr double kLayerShare = 0.8;
// Fewer changed pixels than this are no text a reader could see.
constexpr std::size_t kFewestTextPixels = 12;

// Texts that are decoration, not read: the screen ("*" ends a prefix) and
// the start of the text.
struct Decorative {
    const char* screen;
    const char* text;
    const char* why;
};

const Decorative kDecorative[] = {
    {"Home", "", "placeholder"},
};

bool screenMatches(const std::string& pattern, const std::string& screen)
{
    if (!pattern.empty() && pattern.back() == '*') {
        return screen.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    }
    return pattern == screen;
}

bool decorative(const std::string& screen, const std::string& text)
{
    return std::any_of(std::begin(kDecorative), std::end(kDecorative), [&](const Decorative& entry) {
        return *entry.text != '\0' && screenMatches(entry.screen, screen) && text.rfind(entry.text, 0) == 0;
    });
}

struct Shown {
    std::shared_ptr<Label> label;
    std::size_t order = 0;
    test::PixelBox box;
};

bool meets(const test::PixelBox& a, const test::PixelBox& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height
        && b.top < a.top + a.height;
}

// The screens are measured in shards, each a test of its own, so the census
// runs beside the other tests.
constexpr int kShards = 3;

struct Slice {
    bool phone;
    int shard;
};

class ContrastCensusTest : public ScreenCensus, public testing::WithParamInterface<Slice> {
protected:
    void SetUp() override
    {
        device = GetParam().phone ? DeviceProfile::phone() : DeviceProfile::tablet();
        ScreenCensus::SetUp();
    }

    void drawForReal()
    {
        const Size pixels = director().getWinSizeInPixels();
        backend = HeadlessBackend::create(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
        ASSERT_TRUE(backend);
        director().setBackend(backend);
    }

    // Labels and the layers drawn over them, in drawing order.
    void walk(const std::shared_ptr<Node>& node, std::vector<std::shared_ptr<Node>>& order)
    {
        if (!node || !node->isVisible()) {
            return;
        }
        const auto& children = node->getChildren();
        std::size_t i = 0;
        const bool skeleton = dynamic_cast<const SkeletonNode*>(node.get()) != nullptr;
        if (!skeleton) {
            for (; i < children.size() && children[i]->getZOrder() < 0; ++i) {
                walk(children[i], order);
            }
        }
        order.push_back(node);
        if (!skeleton) {
            for (; i < children.size(); ++i) {
                walk(children[i], order);
            }
        }
    }

    static bool isAncestor(const Node& ancestor, const Node& node)
    {
        for (const Node* up = node.getParent(); up != nullptr; up = up->getParent()) {
            if (up == &ancestor) {
                return true;
            }
        }
        return false;
    }

    // A node that paints most of the screen: a backdrop or a popup's mask.
    bool isLayer(const Node& node)
    {
        if (node.getDisplayedOpacity() < kShownOpacity
            || !(dynamic_cast<const Sprite*>(&node) || dynamic_cast<const LayerColor*>(&node))) {
            return false;
        }
        const Size size = node.getContentSize();
        const Point a = node.convertToWorldSpace(Point{0.0, 0.0});
        const Point b = node.convertToWorldSpace(Point{size.width, size.height});
        const Size view = director().getWinSize();
        const double width = std::min(std::max(a.x, b.x), view.width) - std::max(std::min(a.x, b.x), 0.0);
        const double height = std::min(std::max(a.y, b.y), view.height) - std::max(std::min(a.y, b.y), 0.0);
        return width > 0.0 && height > 0.0 && width * height >= kLayerShare * view.width * view.height;
    }

    // The labels of the running screen a reader is meant to read now.
    std::vector<Shown> readable(const Image& frame)
    {
        std::vector<std::shared_ptr<Node>> order;
        walk(director().getRunningScene(), order);
        std::vector<Shown> found;
        for (std::size_t i = 0; i < order.size(); ++i) {
            auto label = std::dynamic_pointer_cast<Label>(order[i]);
            if (!label || label->getString().empty() || label->getDisplayedOpacity() < kShownOpacity) {
                continue;
            }
            const bool underLayer = std::any_of(
                order.begin() + static_cast<long>(i) + 1, order.end(),
                [&](const std::shared_ptr<Node>& later) { return !isAncestor(*later, *label) && isLayer(*later); });
            if (underLayer) {
                continue;
            }
            found.push_back({label, i, test::labelPixelBox(director(), frame, *label)});
        }
        return found;
    }

    // One line for each label of the running screen below the bar.
    std::vector<std::string> faults(const std::string& screen)
    {
        const auto withText = director().snapshot();
        if (!withText) {
            return {"no frame"};
        }
        std::vector<Shown> labels = readable(*withText);
        std::optional<Image> withoutText;
        {
            std::vector<std::unique_ptr<test::HiddenText>> hidden;
            for (const Shown& shown : labels) {
                hidden.push_back(std::make_unique<test::HiddenText>(*shown.label));
            }
            withoutText = director().snapshot();
        }
        if (!withoutText) {
            return {"no frame"};
        }
        std::vector<std::string> found;
        for (const Shown& shown : labels) {
            const bool alone = std::none_of(labels.begin(), labels.end(), [&](const Shown& other) {
                return other.label != shown.label && meets(other.box, shown.box);
            });
            test::TextMeasure measure;
            if (alone) {
                measure = test::measureText(*withText, *withoutText, shown.box.left, shown.box.top, shown.box.width,
                                            shown.box.height);
            } else {
                std::optional<Image> without;
                {
                    const test::HiddenText hidden(*shown.label);
                    without = director().snapshot();
                }
                if (!without) {
                    continue;
                }
                measure = test::measureText(*withText, *without, shown.box.left, shown.box.top, shown.box.width,
                                            shown.box.height);
            }
            ++measured;
            if (measure.textPixels < kFewestTextPixels || measure.backgroundPixels == 0
                || measure.ratio >= kReadableContrast || decorative(screen, shown.label->getString())) {
                continue;
            }
            std::ostringstream line;
            line.precision(2);
            line << std::fixed << "\"" << shown.label->getString().substr(0, 40) << "\" at (" << shown.box.left << ", "
                 << shown.box.top << ") " << shown.box.width << "x" << shown.box.height << ": " << measure.ratio
                 << ":1";
            found.push_back(line.str());
        }
        return found;
    }

    std::shared_ptr<HeadlessBackend> backend;
    std::size_t measured = 0;
};

TEST_P(ContrastCensusTest, EveryShownTextReads)
{
    const std::vector<std::string> screens = ScreenRegistry::registry.names();
    ASSERT_GE(screens.size(), static_cast<std::size_t>(kShards));
    std::vector<std::string> all;
    for (std::size_t index = static_cast<std::size_t>(GetParam().shard); index < screens.size(); index += kShards) {
        const std::string& screen = screens[index];
        SCOPED_TRACE(screen);
        startOver();
        if (!open(screen)) {
            ADD_FAILURE() << screen << " does not open";
            continue;
        }
        drawForReal();
        for (const std::string& line : faults(screen)) {
            all.push_back(screen + ": " + line);
        }
    }
    // The census would pass by measuring nothing.
    EXPECT_GT(measured, screens.size() / kShards);
    std::ostringstream list;
    for (const auto& line : all) {
        list << "\n  " << line;
    }
    EXPECT_TRUE(all.empty()) << all.size() << " texts below " << kReadableContrast << ":1:" << list.str();
}

INSTANTIATE_TEST_SUITE_P(Shards, ContrastCensusTest,
                         testing::Values(Slice{false, 0}, Slice{false, 1}, Slice{false, 2}, Slice{true, 0},
                                         Slice{true, 1}, Slice{true, 2}),
                         [](const testing::TestParamInfo<Slice>& info) {
                             return std::string(info.param.phone ? "Phone" : "Tablet")
                                 + std::to_string(info.param.shard);
                         });

} // namespace
} // namespace quorvane::contrastcensus
