// Nothing a child must see or press is cut off or hidden: every registered
// screen is opened as the game opens it, on the tablet (4:3) and on the phone
// (16:9), left to settle, and its node tree is read in drawing order. Every
// shown button must lie inside the screen, and no shown button, text or
// figure may be covered by a node drawn after it (a picture, a text, a
// figure or a coloured box), unless the pair is one the game means to
// overlap, listed below with its reason (faults found and not mended yet
// are listed apart, so the census still catches every new one). Nodes as
// big as the screen (backdrops, the mask of a popup) are a screen's own
// layers, not covers. No shown text may be cut: its laid-out lines must fit
// a fixed box it was given and stay on the screen (its plate too), inside
// what clips it (a text box, an overlay view clipping to its bounds, up to
// a scroll view, whose content scrolls) and the overlay button it is
// written on, and no wider than the picture it is written on.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenCensus.h"
#include "platform/app/OverlayButton.h"
#include "platform/app/OverlayScrollView.h"
#include "platform/app/OverlayView.h"
#include "platform/app/TextBox.h"
#include "platform/engine/Button.h"
#include "platform/engine/Label.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "platform/skeleton/SkeletonNode.h"
#include "shell/screens/ScreenRegistry.h"
#include "shell/widgets/IconWithText.h"
#include "shell/widgets/TextPlate.h"
#include "story/speech/TapCue.h"

namespace quorvane {
namespace {

// A cover over this share of what it could hide of a node is a fault.
constexpr double kCoveredShare = 0.2;
// A node over this share of the screen is one of its layers.
constexpr double kLayerShare = 0.8;
// Points a button may reach past an edge (rounding of scaled art).
constexpr double kEdgeTolerance = 1.0;

enum class Kind { Button, Text, Figure, Other };

// A node as drawn: its box on the screen and its place in the drawing order.
struct Drawn {
    std::shared_ptr<Node> node;
    Rect box;
    std::size_t order = 0;
    Kind kind = Kind::Other;
    bool paints = false;
};

constexpr std::int64_t kAnyTag = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kSpeechBubbleTag = 786;
constexpr std::int64_t kBoardPromptTag = 9090;

// A pair of nodes that overlap on a screen ("*" ends a prefix of screen
// names): the covered node's and the cover's class (demangled), and the
// cover's tag or any.
struct Overlap {
    const char* screen;
    const char* covered;
    const char* cover;
    std::int64_t coverTag;
    const char* why;
};

constexpr const char* kFigure = "quorvane::SkeletonNode";
constexpr const char* kSprite = "quorvane::Sprite";
constexpr const char* kLabel = "quorvane::Label";

// Overlaps the game means. The speech bubble is matched by its tag, which
// its picture and its text both carry.
const Overlap kIntended[] = {
    {"AttackDemo", kFigure, kSprite, 301, "the impact flash is shown over the figure it hits"},
    {"ParentalGateDemo", kLabel, "*", kAnyTag, "the gate slides over the screen it guards"},
    {"ParentScene:Printables", kLabel, "*", kAnyTag, "the gate slides over the tab strip it guards"},
    {"ParentScene:Support", kLabel, "*", kAnyTag, "the gate slides over the tab strip it guards"},
    // A player stands on the candy of his start cell until he walks off it.
    {"VortleScene", kLabel, kFigure, kAnyTag, "a player on the candy of his cell"},
    {"SplitScreenDemo", kLabel, kFigure, kAnyTag, "a player on the candy of his cell"},
    {"DovuCollectingCandies*", kLabel, kFigure, kAnyTag, "a player on the candy of his cell"},
    {"ShellDemo", "*", "*", kAnyTag, "the shell's demo puts its popup and flash message over the screen"},
    {"CrossPromotionLayer_Apple", "*", "*", kAnyTag,
     "a page that cannot load says so in an alert over the menu it returns to"},
    {"SpeechBubbleDemo", kLabel, kLabel, kAnyTag, "the tap label stands in the bubble's text box, below the lines"},
    {"DovuDefeatingZazorareScene", kFigure, kFigure, kAnyTag, "the two meet in the fight"},
    {"ShieldBrokenScene", kFigure, kFigure, kAnyTag, "Dovu stands at the broken shield's figure"},
    // A bubble stands beside its speaker and may reach over the empty
    // corners of a figure's box, not over most of it.
    {"DovuDefeatingDarkagonScene", kFigure, "*", kSpeechBubbleTag, "the bubble beside the speaker"},
    {"DovuDefeatingZazorareScene", kFigure, "*", kSpeechBubbleTag, "the bubble beside the speaker"},
    {"MagiciansLairScene", kFigure, "*", kSpeechBubbleTag, "the bubble beside the speaker"},
    {"ShieldBrokenScene", kFigure, "*", kSpeechBubbleTag, "the bubble beside the speaker"},
    {"*", kLabel, kSprite, TapCue::kHandTag, "the tap cue's hand stands beside the tap label, in the text's box"},
    {"DovuMovingFrom*", kFigure, kSprite, kAnyTag, "the map's tick badge stands on each villain already met"},
    // The e-mail field has the focus: its caret stands at the start of the placeholder.
    {"IntroLayer", kLabel, "quorvane::LayerColor", kAnyTag, "the e-mail field's caret on its placeholder"},
    {"ConvertWebpToPng", kLabel, "quorvane::LayerColor", kAnyTag, "the e-mail field's caret on its placeholder"},
    {"CompetitionLayer", kLabel, "quorvane::LayerColor", kAnyTag, "the e-mail field's caret on its placeholder"},
};

// Faults found by this census and not mended yet; each is a real fault to
// take off this list when it is fixed, not an overlap the game means.
const Overlap kNotYetFixed[] = {
    {"DovuCollectingCandies*", kLabel, "*", kSpeechBubbleTag,
     "the coach's first bubble, at its default height, covers the board's prompt"},
    {"VortleScene", kLabel, "*", kSpeechBubbleTag,
     "the coach's first bubble, at its default height, covers the board's prompt"},
    {"TipDemo", kLabel, "*", kSpeechBubbleTag,
     "the coach's first bubble, at its default height, covers the board's prompt"},
    {"MultiPlayerResultLayer", kLabel, kSprite, kAnyTag, "the turned captions of the two counts lie under stars"},
    // Seen only when other screens were opened before in the same process:
    // some state outlives the opening.
    {"AccordionDemo", "*", "*", kAnyTag, "a second section header is drawn over the first, text over text"},
    {"CreditsLayer", kLabel, kLabel, kAnyTag, "a \"Credits\" label at the left edge lies under the rolling text"},
    {"MerlinTeleportsDovuScene", kFigure, "*", kSpeechBubbleTag,
     "the white magician, now wholly on screen, stands under his own bubble beside him"},
    // Seen once a frame is drawn (the link is laid out as it is drawn).
    {"IntroLayer", "*", kLabel, kAnyTag, "on the phone the \"Maybe Later\" link reaches over \"Send Reports\""},
    {"ConvertWebpToPng", "*", kLabel, kAnyTag, "on the phone the \"Maybe Later\" link reaches over \"Send Reports\""},
};

// Buttons the game means to stand partly off the screen.
struct OffEdge {
    const char* screen;
    std::int64_t tag;
    const char* why;
};

// None today: the home screen's corner button, which peeked in half hidden,
// now comes to rest wholly on the screen.
const OffEdge kIntendedOffEdge[] = {
    {"", 0, ""},
};

// Texts the game means to stand partly outside what holds them: the screen
// ("*" ends a prefix) and the start of the text ("" for any).
struct CutByDesign {
    const char* screen;
    const char* text;
    const char* why;
};

const CutByDesign kIntendedCut[] = {
    {"ShowWorldsToChooseScene", "", "the worlds' strip slides: the next worlds wait beyond the screen's edge"},
};

// Cut texts found and not mended yet.
const CutByDesign kCutNotYetFixed[] = {
    {"", "", ""},
};

bool screenMatches(const std::string& pattern, const std::string& screen)
{
    if (!pattern.empty() && pattern.back() == '*') {
        return screen.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    }
    return pattern == screen;
}

std::string kindOf(const Node& node)
{
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> kind(
        abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status), std::free);
    return status == 0 ? kind.get() : typeid(node).name();
}

Rect unite(const Rect& a, const Rect& b)
{
    if (a.size.width <= 0.0 && a.size.height <= 0.0) {
        return b;
    }
    const double left = std::min(a.getMinX(), b.getMinX());
    const double bottom = std::min(a.getMinY(), b.getMinY());
    const double right = std::max(a.getMaxX(), b.getMaxX());
    const double top = std::max(a.getMaxY(), b.getMaxY());
    return Rect{left, bottom, right - left, top - bottom};
}

double overlapArea(const Rect& a, const Rect& b)
{
    const double width = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const double height = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return width > 0.0 && height > 0.0 ? width * height : 0.0;
}

double area(const Rect& r)
{
    return r.size.width * r.size.height;
}

// The node's content box on the screen, in points.
Rect worldBox(const Node& node)
{
    if (const auto* skeleton = dynamic_cast<const SkeletonNode*>(&node)) {
        const Rect inParent = skeleton->boundingBox();
        const Node* parent = node.getParent();
        if (!parent) {
            return inParent;
        }
        const Point a = parent->convertToWorldSpace(inParent.origin);
        const Point b = parent->convertToWorldSpace(Point{inParent.getMaxX(), inParent.getMaxY()});
        return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    const Size size = node.getContentSize();
    const Point corners[] = {
        node.convertToWorldSpace(Point{0.0, 0.0}), node.convertToWorldSpace(Point{size.width, 0.0}),
        node.convertToWorldSpace(Point{0.0, size.height}), node.convertToWorldSpace(Point{size.width, size.height})};
    double left = corners[0].x;
    double right = corners[0].x;
    double bottom = corners[0].y;
    double top = corners[0].y;
    for (const Point& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    return Rect{left, bottom, right - left, top - bottom};
}

bool isAncestor(const Node& ancestor, const Node& node)
{
    for (const Node* up = node.getParent(); up != nullptr; up = up->getParent()) {
        if (up == &ancestor) {
            return true;
        }
    }
    return false;
}

// The widget a node belongs to: the nearest button or icon-and-text parent,
// whose parts overlap by design.
const Node* widgetOf(const Node& node)
{
    for (const Node* up = &node; up != nullptr; up = up->getParent()) {
        if (dynamic_cast<const IconWithText*>(up) || dynamic_cast<const Button*>(up)) {
            return up;
        }
    }
    return nullptr;
}

class LayoutCensusTest : public ScreenCensus, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        device = GetParam() ? DeviceProfile::phone() : DeviceProfile::tablet();
        ScreenCensus::SetUp();
    }

    // The running scene's shown nodes in drawing order.
    std::vector<Drawn> drawn()
    {
        std::vector<Drawn> list;
        walk(director().getRunningScene(), list);
        return list;
    }

    void walk(const std::shared_ptr<Node>& node, std::vector<Drawn>& list)
    {
        if (!node || !node->isVisible()) {
            return;
        }
        const auto& children = node->getChildren();
        std::size_t i = 0;
        const bool skeleton = dynamic_cast<const SkeletonNode*>(node.get()) != nullptr;
        if (!skeleton) {
            for (; i < children.size() && children[i]->getZOrder() < 0; ++i) {
                walk(children[i], list);
            }
        }
        list.push_back(describe(node, list.size()));
        if (!skeleton) {
            for (; i < children.size(); ++i) {
                walk(children[i], list);
            }
        }
    }

    Drawn describe(const std::shared_ptr<Node>& node, std::size_t order)
    {
        Drawn d{node, worldBox(*node), order, Kind::Other, false};
        const double opacity = node->getDisplayedOpacity();
        const auto* label = dynamic_cast<const Label*>(node.get());
        const bool text = label && !label->getString().empty();
        const bool skeleton = dynamic_cast<const SkeletonNode*>(node.get()) != nullptr;
        d.paints = opacity >= kShownOpacity && area(d.box) > 0.0
            && (text || skeleton || dynamic_cast<const Sprite*>(node.get())
                || dynamic_cast<const LayerColor*>(node.get()));
        if (node->answersTaps()) {
            d.kind = Kind::Button;
            if (const auto* widget = dynamic_cast<const IconWithText*>(node.get())) {
                Rect box;
                if (widget->getIconSprite() && widget->getIconSprite()->isVisible()) {
                    box = unite(box, worldBox(*widget->getIconSprite()));
                }
                if (widget->getLabel() && widget->getLabel()->isVisible() && !widget->getLabel()->getString().empty()) {
                    box = unite(box, worldBox(*widget->getLabel()));
                }
                d.box = box;
            }
        } else if (text && opacity >= kShownOpacity) {
            d.kind = Kind::Text;
        } else if (skeleton && opacity >= kShownOpacity) {
            d.kind = Kind::Figure;
        }
        return d;
    }

    template <std::size_t N>
    static bool listed(const Overlap (&list)[N], const std::string& screen, const Node& covered, const Node& cover)
    {
        const std::string coveredKind = kindOf(covered);
        const std::string coverKind = kindOf(cover);
        return std::any_of(std::begin(list), std::end(list), [&](const Overlap& pair) {
            return screenMatches(pair.screen, screen)
                && (std::string(pair.covered) == "*" || pair.covered == coveredKind)
                && (std::string(pair.cover) == "*" || pair.cover == coverKind)
                && (pair.coverTag == kAnyTag || pair.coverTag == cover.getTag());
        });
    }

    static bool allowedOffEdge(const std::string& screen, const Node& button)
    {
        return std::any_of(std::begin(kIntendedOffEdge), std::end(kIntendedOffEdge), [&](const OffEdge& entry) {
            return entry.screen == screen && entry.tag == button.getTag();
        });
    }

    static std::string name(const Node& node, const Rect& box)
    {
        std::ostringstream text;
        text << kindOf(node);
        if (const auto* label = dynamic_cast<const Label*>(&node)) {
            text << " \"" << label->getString().substr(0, 30) << "\"";
        } else if (!node.getName().empty()) {
            text << " \"" << node.getName() << "\"";
        }
        text << " tag " << node.getTag() << " at (" << static_cast<int>(box.getMinX()) << ", "
             << static_cast<int>(box.getMinY()) << ") " << static_cast<int>(box.size.width) << "x"
             << static_cast<int>(box.size.height);
        return text.str();
    }

    // Where a label draws its laid-out text, in its own space: its box,
    // unless a fixed box aligns a text of another size in it (a text larger
    // than a fixed box reaches out of it). The text's size is that of the
    // same text laid out alone.
    static Rect textRect(const Label& label)
    {
        const Size fixed = label.getDimensions();
        if (fixed.isEmpty()) {
            return Rect{Point{}, label.getContentSize()};
        }
        auto alone = Label::create(label.getString(), label.getFontName(), label.getFontSize());
        alone->setMaxLineWidth(label.getMaxLineWidth() > 0.0 ? label.getMaxLineWidth() : fixed.width);
        alone->setOutlineWidth(label.getOutlineWidth());
        const Size text = alone->getContentSize();
        double x = 0.0;
        double y = 0.0;
        if (label.getHorizontalAlignment() == TextAlignment::Center) {
            x = (fixed.width - text.width) / 2.0;
        } else if (label.getHorizontalAlignment() == TextAlignment::Right) {
            x = fixed.width - text.width;
        }
        if (label.getVerticalAlignment() == VerticalTextAlignment::Top) {
            y = fixed.height - text.height;
        } else if (label.getVerticalAlignment() == VerticalTextAlignment::Center) {
            y = (fixed.height - text.height) / 2.0;
        }
        return Rect{x, y, text.width, text.height};
    }

    // The laid-out text of a label on the screen, in points.
    static Rect textBox(const Label& label)
    {
        const Rect text = textRect(label);
        const Point a = label.convertToWorldSpace(text.origin);
        const Point b = label.convertToWorldSpace(Point{text.getMaxX(), text.getMaxY()});
        return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }

    static bool inside(const Rect& inner, const Rect& outer)
    {
        return inner.getMinX() >= outer.getMinX() - kEdgeTolerance
            && inner.getMinY() >= outer.getMinY() - kEdgeTolerance
            && inner.getMaxX() <= outer.getMaxX() + kEdgeTolerance
            && inner.getMaxY() <= outer.getMaxY() + kEdgeTolerance;
    }

    template <std::size_t N>
    static bool listedCut(const CutByDesign (&list)[N], const std::string& screen, const Label& label)
    {
        return std::any_of(std::begin(list), std::end(list), [&](const CutByDesign& entry) {
            return *entry.screen != '\0' && screenMatches(entry.screen, screen)
                && label.getString().rfind(entry.text, 0) == 0;
        });
    }

    // Why the shown label's text is cut, or "" when it is whole.
    std::string cutOf(const Label& label, const Rect& screenBox)
    {
        const Rect text = textBox(label);
        if (area(text) <= 0.0) {
            return "";
        }
        const Size fixed = label.getDimensions();
        if (!fixed.isEmpty() && !inside(text, worldBox(label))) {
            return "its lines are larger than its box of " + std::to_string(int(fixed.width)) + "x"
                + std::to_string(int(fixed.height));
        }
        // What a scroll view holds scrolls into and out of its view (and
        // off the screen).
        const auto scrolls = [](const Node* node) {
            const auto* scroll = dynamic_cast<const OverlayScrollView*>(node);
            return scroll && scroll->isScrollEnabled();
        };
        bool scrolled = false;
        for (const Node* up = label.getParent(); up != nullptr && !scrolled; up = up->getParent()) {
            scrolled = scrolls(up);
        }
        if (!scrolled && !inside(text, screenBox)) {
            return "it reaches past the screen's edge";
        }
        if (const auto plate = label.getChildByTag(TextPlate::Tag); !scrolled && plate && plate->isVisible()) {
            const Rect behind = worldBox(*plate);
            if (!inside(behind, screenBox)) {
                return "its plate reaches past the screen's edge " + name(*plate, behind);
            }
        }
        // What clips it (a text box, a view that clips to its bounds) and
        // the overlay button it is written on.
        bool onButton = false;
        for (const Node* up = label.getParent(); up != nullptr; up = up->getParent()) {
            if (scrolls(up)) {
                break;
            }
            const auto* view = dynamic_cast<const OverlayView*>(up);
            const bool button = !onButton && dynamic_cast<const OverlayButton*>(up) != nullptr;
            const bool clips = dynamic_cast<const TextBox*>(up) != nullptr || (view && view->getClipsToBounds());
            onButton = onButton || button;
            if (!clips && !button) {
                continue;
            }
            const Rect holder = worldBox(*up);
            if (area(holder) > 0.0 && !inside(text, holder)) {
                return std::string(clips ? "it is clipped by " : "it reaches out of its button ") + name(*up, holder);
            }
        }
        // A button's words written on its own picture.
        if (const auto* widget = dynamic_cast<const IconWithText*>(label.getParent()); widget
            && widget->getLabel().get() == &label && widget->getIconSprite() && widget->getIconSprite()->isVisible()) {
            const Rect icon = worldBox(*widget->getIconSprite());
            const Point centre{text.getMidX(), text.getMidY()};
            if (area(icon) > 0.0 && icon.containsPoint(centre)
                && (text.getMinX() < icon.getMinX() - kEdgeTolerance
                    || text.getMaxX() > icon.getMaxX() + kEdgeTolerance)) {
                return "it is wider than the picture it is written on " + name(*widget->getIconSprite(), icon);
            }
        }
        if (const auto* picture = dynamic_cast<const Sprite*>(label.getParent())) {
            const Rect under = worldBox(*picture);
            if (area(under) > 0.0
                && (text.getMinX() < under.getMinX() - kEdgeTolerance
                    || text.getMaxX() > under.getMaxX() + kEdgeTolerance)) {
                return "it is wider than the picture it is written on " + name(*picture, under);
            }
        }
        return "";
    }

    // The faults of the running screen, one line each.
    std::vector<std::string> faults(const std::string& screen)
    {
        const Size view = director().getWinSize();
        const Rect screenBox{0.0, 0.0, view.width, view.height};
        const std::vector<Drawn> list = drawn();
        std::vector<std::string> found;
        for (const Drawn& target : list) {
            if (target.kind == Kind::Other) {
                continue;
            }
            if (const auto* label = dynamic_cast<const Label*>(target.node.get()); label && target.kind == Kind::Text
                && !listedCut(kIntendedCut, screen, *label) && !listedCut(kCutNotYetFixed, screen, *label)) {
                const std::string cut = cutOf(*label, screenBox);
                if (!cut.empty()) {
                    found.push_back(name(*label, textBox(*label)) + " is cut: " + cut);
                }
            }
            if (target.kind == Kind::Button
                && (target.box.getMinX() < -kEdgeTolerance || target.box.getMinY() < -kEdgeTolerance
                    || target.box.getMaxX() > view.width + kEdgeTolerance
                    || target.box.getMaxY() > view.height + kEdgeTolerance)
                && !allowedOffEdge(screen, *target.node)) {
                found.push_back(name(*target.node, target.box) + " reaches past the screen's edge");
            }
            // A widget is judged by the last of its parts drawn.
            std::size_t last = target.order;
            for (const Drawn& part : list) {
                if (part.order > last && isAncestor(*target.node, *part.node)) {
                    last = part.order;
                }
            }
            const Node* ownWidget = widgetOf(*target.node);
            for (const Drawn& cover : list) {
                if (cover.order <= last || !cover.paints || isAncestor(*target.node, *cover.node)
                    || isAncestor(*cover.node, *target.node)
                    || (ownWidget && (cover.node.get() == ownWidget || isAncestor(*ownWidget, *cover.node)))
                    || area(cover.box) >= kLayerShare * area(screenBox) || area(target.box) <= 0.0) {
                    continue;
                }
                // Measured against the part of the target a cover of its
                // size could hide, so a button over a few words of a long
                // line counts as much as over a short one.
                const double reach = std::min(target.box.size.width, cover.box.size.width)
                    * std::min(target.box.size.height, cover.box.size.height);
                const double share = reach > 0.0 ? overlapArea(target.box, cover.box) / reach : 0.0;
                if (share > kCoveredShare && !listed(kIntended, screen, *target.node, *cover.node)
                    && !listed(kNotYetFixed, screen, *target.node, *cover.node)) {
                    found.push_back(name(*target.node, target.box) + " is " + std::to_string(int(share * 100))
                                    + "% under " + name(*cover.node, cover.box));
                    break;
                }
            }
        }
        return found;
    }
};

TEST_P(LayoutCensusTest, NothingShownIsCutOffOrCovered)
{
    const std::vector<std::string> screens = ScreenRegistry::registry.names();
    ASSERT_FALSE(screens.empty());
    std::vector<std::string> all;
    for (const std::string& screen : screens) {
        SCOPED_TRACE(screen);
        startOver();
        if (!open(screen)) {
            ADD_FAILURE() << screen << " does not open";
            continue;
        }
        // One frame drawn, as the game would have by now: text boxes lay
        // their words out as they are drawn.
        director().setBackend(HeadlessBackend::create(static_cast<int>(director().getWinSizeInPixels().width),
                                                      static_cast<int>(director().getWinSizeInPixels().height)));
        director().snapshot();
        for (const std::string& line : faults(screen)) {
            all.push_back(screen + ": " + line);
        }
    }
    std::ostringstream list;
    for (const auto& line : all) {
        list << "\n  " << line;
    }
    EXPECT_TRUE(all.empty()) << all.size() << " things cut off or covered:" << list.str();
}

INSTANTIATE_TEST_SUITE_P(Devices, LayoutCensusTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Phone" : "Tablet"; });

} // namespace
} // namespace quorvane
