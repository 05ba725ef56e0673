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
// with their reasons; faint texts found and not mended yet are listed apart
// with the contrast they were found at, so every new one still fails, and
// so does a listed one grown fainter. A chooser (a segmented control, the
// grade selector) shows one segment chosen: each other segment is chosen in
// turn by a tap, and the chooser's titles measured again.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenCensus.h"
#include "platform/app/SegmentedControl.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "platform/skeleton/SkeletonNode.h"
#include "shell/screens/ScreenRegistry.h"
#include "support/TextContrast.h"

// A namespace of its own: the unity build joins this file with the other censuses.
namespace quorvane::contrastcensus {
namespace {

constexpr double kReadableContrast = 4.5;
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
    {"CharacterDemo", "", "a developer's caption under each figure of the figures' demo, never shown to a child"},
};

// Faint texts found by this census and not mended yet, with the lowest
// contrast found for them; each is a real fault to take off this list when
// it is mended, not a decoration. A listed text below its figure fails.
struct Faint {
    const char* screen;
    const char* text;
    double lowest;
    const char* why;
};

const Faint kNotYetMended[] = {
    {"VortleScene", "0", 3.31, "the board's candy counter, resting at 0.3 over the sky"},
    {"SplitScreenDemo", "0", 1.11, "the halves' candy counters, resting at 0.3"},
    {"TipDemo", "0", 1.58, "the board's candy counter"},
    {"CounterDemo", "", 3.75, "the candy counter"},
    {"SplitScreenDemo", "", 2.23, "sums on the darker candies of the turned halves"},
    {"AccordionDemo", "", 2.46, "white headers on the light section gradients"},
    {"IntroLayer", "Email Address", 2.85, "the e-mail field's grey placeholder"},
    {"ConvertWebpToPng", "Email Address", 2.85, "the e-mail field's grey placeholder"},
    {"CompetitionLayer", "Email Address", 2.85, "the e-mail field's grey placeholder"},
    {"CreditsLayer", "Credits", 3.82, "the red title on the night sky"},
    {"CrossPromotionLayer_Apple", "Open in browser", 3.70, "the web view's button"},
    {"PrintablesLayer", "Ok", 3.87, "the alert's button words"},
    {"SkillSummaryFilterView", "Start", 2.08, "the words on the round start button"},
};

// Texts under the grown-ups' gate, which dims the area it guards: read once
// it is passed.
const Decorative kUnderGate[] = {
    {"ParentScene:Printables", "", "the tab strip under the gate that guards the tab"},
    {"ParentScene:Support", "", "the tab strip under the gate that guards the tab"},
};

bool screenMatches(const std::string& pattern, const std::string& screen)
{
    if (!pattern.empty() && pattern.back() == '*') {
        return screen.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    }
    return pattern == screen;
}

template <class Entry, std::size_t N>
bool listed(const Entry (&list)[N], const std::string& screen, const std::string& text, double ratio = 0.0)
{
    return std::any_of(std::begin(list), std::end(list), [&](const Entry& entry) {
        if constexpr (std::is_same_v<Entry, Faint>) {
            if (ratio < entry.lowest) {
                return false;
            }
        }
        return screenMatches(entry.screen, screen) && text.rfind(entry.text, 0) == 0;
    });
}

bool excused(const std::string& screen, const std::string& text, double ratio)
{
    return listed(kDecorative, screen, text) || listed(kUnderGate, screen, text)
        || listed(kNotYetMended, screen, text, ratio);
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

    // The box of a node on the screen, in points.
    static Rect screenBoxOf(const Node& node)
    {
        const Size size = node.getContentSize();
        const Point a = node.convertToWorldSpace(Point{0.0, 0.0});
        const Point b = node.convertToWorldSpace(Point{size.width, size.height});
        return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }

    static double sharedArea(const Rect& a, const Rect& b)
    {
        const double width = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
        const double height = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
        return width > 0.0 && height > 0.0 ? width * height : 0.0;
    }

    // A node that paints most of the screen over `label`: a popup's mask.
    bool isLayerOver(const Node& node, const Label& label)
    {
        if (node.getDisplayedOpacity() < kShownOpacity
            || !(dynamic_cast<const Sprite*>(&node) || dynamic_cast<const LayerColor*>(&node))) {
            return false;
        }
        const Size view = director().getWinSize();
        const Rect box = screenBoxOf(node);
        return sharedArea(box, Rect{0.0, 0.0, view.width, view.height}) >= kLayerShare * view.width * view.height
            && sharedArea(box, screenBoxOf(label)) > 0.0;
    }

    // The labels of the running screen a reader is meant to read now; with
    // `within`, only those inside that node.
    std::vector<Shown> readable(const Image& frame, const Node* within)
    {
        std::vector<std::shared_ptr<Node>> order;
        walk(director().getRunningScene(), order);
        std::vector<Shown> found;
        for (std::size_t i = 0; i < order.size(); ++i) {
            auto label = std::dynamic_pointer_cast<Label>(order[i]);
            if (!label || label->getString().empty() || label->getDisplayedOpacity() < kShownOpacity
                || (within != nullptr && !isAncestor(*within, *label))) {
                continue;
            }
            const bool underLayer = std::any_of(order.begin() + static_cast<long>(i) + 1, order.end(),
                                                [&](const std::shared_ptr<Node>& later) {
                                                    return !isAncestor(*later, *label) && isLayerOver(*later, *label);
                                                });
            if (underLayer) {
                continue;
            }
            found.push_back({label, i, test::labelPixelBox(director(), frame, *label)});
        }
        return found;
    }

    // One line for each label of the running screen (inside `within`, when
    // given) below the bar.
    std::vector<std::string> faults(const std::string& screen, const Node* within = nullptr)
    {
        const auto withText = director().snapshot();
        if (!withText) {
            return {"no frame"};
        }
        std::vector<Shown> labels = readable(*withText, within);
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
            // QUORVANE_CONTRAST_REPORT=1 lists every text measured, for the figures.
            if (std::getenv("QUORVANE_CONTRAST_REPORT") != nullptr && measure.textPixels >= kFewestTextPixels) {
                std::cout << "contrast " << screen << " \"" << shown.label->getString().substr(0, 40) << "\" "
                          << measure.ratio << "\n";
            }
            if (measure.textPixels < kFewestTextPixels || measure.backgroundPixels == 0
                || measure.ratio >= kReadableContrast || excused(screen, shown.label->getString(), measure.ratio)) {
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

    void findChoosers(const std::shared_ptr<Node>& node, std::vector<std::shared_ptr<SegmentedControl>>& found)
    {
        if (!node || !node->isVisible()) {
            return;
        }
        if (auto chooser = std::dynamic_pointer_cast<SegmentedControl>(node)) {
            found.push_back(chooser);
        }
        for (const auto& child : node->getChildren()) {
            findChoosers(child, found);
        }
    }

    // Each chooser of the running screen with each of its other segments
    // chosen by a tap at the segment's centre: its titles' lines below the bar.
    std::vector<std::string> chooserFaults(const std::string& screen)
    {
        std::vector<std::shared_ptr<SegmentedControl>> choosers;
        findChoosers(director().getRunningScene(), choosers);
        std::vector<std::string> found;
        static std::int64_t touchId = 80000;
        for (const auto& chooser : choosers) {
            const int first = chooser->getSelectedSegmentIndex();
            const int count = chooser->getNumberOfSegments();
            const Size size = chooser->getContentSize();
            for (int segment = 0; segment < count; ++segment) {
                if (segment == first) {
                    continue;
                }
                const double width = size.width / count;
                const Point view = director().convertToUI(
                    chooser->convertToWorldSpace(Point{width * (segment + 0.5), size.height / 2.0}));
                ++touchId;
                director().getTouchDispatcher().touchBegan(touchId, view);
                director().getTouchDispatcher().touchEnded(touchId, view);
                step(kFrame);
                // A chooser under a gate or a popup is not chosen from: the
                // layout and button censuses judge what covers it.
                if (chooser->getSelectedSegmentIndex() != segment) {
                    continue;
                }
                ++chosen;
                for (const std::string& line : faults(screen, chooser.get())) {
                    found.push_back("with \"" + chooser->getTitleForSegmentAtIndex(segment) + "\" chosen, " + line);
                }
            }
        }
        return found;
    }

    std::shared_ptr<HeadlessBackend> backend;
    std::size_t measured = 0;
    // Segments chosen by the census, past the one each screen opened with.
    std::size_t chosen = 0;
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
        for (const std::string& line : chooserFaults(screen)) {
            all.push_back(screen + ": " + line);
        }
    }
    // The census would pass by measuring nothing.
    EXPECT_GT(measured, screens.size() / kShards);
    std::cout << "Contrast census: " << measured << " texts measured, " << chosen << " segments chosen\n";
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
