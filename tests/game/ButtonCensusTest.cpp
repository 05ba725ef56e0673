// Every button of every registered screen answers a finger: each screen is
// opened as the game opens it (every registration, the build's bundle with
// its art at real sizes, a logged-in learner), left to settle on the manual
// clock, and each node that says it answers taps is tapped at its centre
// through the director's touch dispatcher. The tap must run that node's own
// handler; a button covered by another node, with an empty hit box or with
// no live target fails with its screen and tag. A button is judged on a
// freshly opened screen whenever earlier taps may have spoiled it (a modal
// over it, the screen left), so such taps count against nothing.
// A button's caption answers as the button does: its own label, or for a
// picture with no words of its own the one-line word right under or over
// it, is tapped a little above and a little below its middle, and each tap
// must run the button's handler (the word "Exit" under the credits' little
// monster answered neither, and the rolling list took its lower half).
#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenCensus.h"
#include "platform/app/AlertView.h"
#include "platform/app/OverlayView.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/TouchDispatcher.h"
#include "shell/screens/ScreenRegistry.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {
namespace {

// A caption is at most this much wider than its button's picture.
constexpr double kCaptionWidthShare = 1.5;

// A button found on a screen, as a tap would aim at it: at its centre, or
// at the centre of a word that names it.
struct FoundButton {
    std::shared_ptr<Node> node;
    Point view;
    std::shared_ptr<Label> caption;
    // Where on the caption, in its heights up from its centre.
    double rise = 0.0;
};

// A finger aims at a word's middle, not at its box's exact centre: a caption
// is tapped a quarter of its height above its centre and, afresh, as far
// below it.
constexpr double kCaptionAims[] = {0.25, -0.25};

class ButtonCensusTest : public ScreenCensus {
protected:
    // The shown nodes of the running scene that answer taps, in drawing
    // order, with the view point of their centres; a centre off the view
    // cannot be tapped and is left out.
    std::vector<FoundButton> buttons()
    {
        std::vector<FoundButton> found;
        const Size view = director().getWinSize();
        collect(director().getRunningScene(), view, found);
        addCaptions(view, found);
        return found;
    }

    // Each button's captions after the buttons themselves, in a fixed order
    // so a fresh opening finds the same list.
    void addCaptions(const Size& view, std::vector<FoundButton>& found)
    {
        std::vector<std::shared_ptr<Label>> labels;
        collectLabels(director().getRunningScene(), labels);
        const std::size_t buttonCount = found.size();
        for (const auto& label : labels) {
            // A label inside buttons belongs to the innermost (the last
            // found, the tree being walked from the top); a free one to the
            // button it stands nearest as a caption.
            const FoundButton* owner = nullptr;
            for (std::size_t i = 0; i < buttonCount; ++i) {
                if (isWithin(*label, *found[i].node)) {
                    owner = &found[i];
                }
            }
            double nearest = 0.0;
            for (std::size_t i = 0; i < buttonCount && !isInsideAnyButton(*label, found, buttonCount); ++i) {
                if (hasWords(*found[i].node, labels)) {
                    continue;
                }
                const auto gap = captionGap(*label, pictureBox(*found[i].node));
                if (gap && (!owner || *gap < nearest)) {
                    owner = &found[i];
                    nearest = *gap;
                }
            }
            if (owner == nullptr) {
                continue;
            }
            // Held apart: the pushes below may move the list.
            const std::shared_ptr<Node> button = owner->node;
            for (const double rise : kCaptionAims) {
                const Point at = director().convertToUI(captionPoint(*label, rise));
                if (at.x >= 0.0 && at.y >= 0.0 && at.x <= view.width && at.y <= view.height) {
                    found.push_back(FoundButton{button, at, label, rise});
                }
            }
        }
    }

    // The shown labels with words, in drawing order of the tree. Words in
    // overlay views lie in their view's frame, which is the box an overlay
    // button answers in; they are laid out by frames, not by the nodes'
    // transforms, so they are left out.
    void collectLabels(const std::shared_ptr<Node>& node, std::vector<std::shared_ptr<Label>>& labels)
    {
        if (!node || !node->isVisible() || dynamic_cast<const OverlayView*>(node.get()) != nullptr) {
            return;
        }
        if (auto label = std::dynamic_pointer_cast<Label>(node);
            label && !label->getString().empty() && label->getDisplayedOpacity() >= kShownOpacity) {
            labels.push_back(label);
        }
        for (const auto& child : node->getChildren()) {
            collectLabels(child, labels);
        }
    }

    // A button with shown words of its own ("Ok") is named by them; only a
    // bare picture is named by words beside it.
    static bool hasWords(const Node& button, const std::vector<std::shared_ptr<Label>>& labels)
    {
        return std::any_of(labels.begin(), labels.end(),
                           [&](const std::shared_ptr<Label>& label) { return isWithin(*label, button); });
    }

    static bool isInsideAnyButton(const Node& label, const std::vector<FoundButton>& found, std::size_t count)
    {
        return std::any_of(found.begin(), found.begin() + static_cast<long>(count),
                           [&](const FoundButton& button) { return isWithin(label, *button.node); });
    }

    static bool isWithin(const Node& node, const Node& ancestor)
    {
        for (const Node* up = node.getParent(); up != nullptr; up = up->getParent()) {
            if (up == &ancestor) {
                return true;
            }
        }
        return false;
    }

    static Rect worldBoxOf(const Node& node, const Size& size)
    {
        const Point a = node.convertToWorldSpace(Point{0.0, 0.0});
        const Point b = node.convertToWorldSpace(Point{size.width, size.height});
        return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }

    static Rect worldBox(const Node& node) { return worldBoxOf(node, node.getContentSize()); }

    // What a finger sees as the button: an IconWithText's picture, any
    // other button's own box.
    static Rect pictureBox(const Node& button)
    {
        if (const auto* widget = dynamic_cast<const IconWithText*>(&button); widget && widget->getIconSprite()) {
            return worldBox(*widget->getIconSprite());
        }
        return worldBox(button);
    }

    static Point captionPoint(const Label& caption, double rise)
    {
        const Rect box = worldBox(caption);
        return Point{box.getMidX(), box.getMidY() + rise * box.size.height};
    }

    // A line of words is a caption of a picture when it stands right under
    // or over it (no further off than its own height), centred within the
    // picture's width and at most half as wide again: how a label names a
    // button. A message beside a button (several lines, or a long line) is
    // not one. The gap, or none when the words are no caption.
    static std::optional<double> captionGap(const Label& words, const Rect& picture)
    {
        const Rect word = worldBox(words);
        const double centre = word.getMidX();
        if (words.getString().find('\n') != std::string::npos || word.size.height <= 0.0 || picture.size.width <= 0.0
            || centre < picture.getMinX() || centre > picture.getMaxX()
            || word.size.width > kCaptionWidthShare * picture.size.width) {
            return std::nullopt;
        }
        const double gap = std::max({0.0, picture.getMinY() - word.getMaxY(), word.getMinY() - picture.getMaxY()});
        if (gap > word.size.height) {
            return std::nullopt;
        }
        return gap;
    }

    void collect(const std::shared_ptr<Node>& node, const Size& view, std::vector<FoundButton>& found)
    {
        if (!node || !node->isVisible()) {
            return;
        }
        // A hidden or see-through overlay view takes no touch, nor do those
        // inside it (the pre-game summary waits so before it is opened).
        if (const auto* view = dynamic_cast<const OverlayView*>(node.get());
            view && (view->isHidden() || view->getAlpha() <= OverlayView::kMinimumTouchAlpha)) {
            return;
        }
        if (node->answersTaps()) {
            const Point at = director().convertToUI(node->getTapPoint());
            if (at.x >= 0.0 && at.y >= 0.0 && at.x <= view.width && at.y <= view.height) {
                found.push_back(FoundButton{node, at, nullptr});
            }
        }
        for (const auto& child : node->getChildren()) {
            collect(child, view, found);
        }
    }

    // Whether the node is still on the opened screen, shown and answering.
    bool stillThere(const Node& node, const SceneNode& opened)
    {
        director().applyPendingSceneChange();
        if (director().getRunningScene().get() != &opened || !node.isRunning() || !node.answersTaps()) {
            return false;
        }
        for (const Node* up = &node; up != nullptr; up = up->getParent()) {
            if (!up->isVisible()) {
                return false;
            }
        }
        return true;
    }

    // Where a finger aims at the target now.
    Point aimAt(const FoundButton& target)
    {
        return director().convertToUI(target.caption ? captionPoint(*target.caption, target.rise)
                                                     : target.node->getTapPoint());
    }

    // Taps the target; true when its button's own press handler ran.
    bool tapRuns(const FoundButton& target)
    {
        static std::int64_t touchId = 70000;
        ++touchId;
        const Node& node = *target.node;
        const Point view = aimAt(target);
        auto& dispatcher = director().getTouchDispatcher();
        const std::uint64_t before = Node::getPressCount();
        dispatcher.touchBegan(touchId, view);
        claimer = dispatcher.getClaimingNode(touchId);
        bool ran = Node::getPressCount() != before && Node::getLastPressed() == &node;
        const std::uint64_t afterBegin = Node::getPressCount();
        dispatcher.touchEnded(touchId, view);
        ran = ran || (Node::getPressCount() != afterBegin && Node::getLastPressed() == &node);
        return ran;
    }

    // What took the last tap, when it was not the node aimed at.
    std::shared_ptr<Node> claimer;

    static std::string kindOf(const Node& node)
    {
        int status = 0;
        const std::unique_ptr<char, void (*)(void*)> kind(
            abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status), std::free);
        return status == 0 ? kind.get() : typeid(node).name();
    }

    static std::string describe(const std::string& screen, const FoundButton& target, const Point& view)
    {
        const Node& node = *target.node;
        std::ostringstream text;
        text << screen << ": tag " << node.getTag() << " (" << kindOf(node);
        if (!node.getName().empty()) {
            text << " \"" << node.getName() << "\"";
        }
        text << ")";
        if (target.caption) {
            text << " by its caption \"" << target.caption->getString() << "\" "
                 << (target.rise > 0.0 ? "above" : "below") << " its middle";
        }
        text << " at (" << view.x << ", " << view.y << ")";
        return text.str();
    }
};

TEST_F(ButtonCensusTest, EveryButtonOfEveryScreenAnswersATapAtItsCentre)
{
    const std::vector<std::string> screens = ScreenRegistry::registry.names();
    ASSERT_FALSE(screens.empty());
    std::size_t visited = 0;
    std::size_t tapped = 0;
    std::size_t reopened = 0;
    std::size_t behindModals = 0;
    std::size_t captions = 0;
    std::vector<std::string> unreachable;
    for (const std::string& screen : screens) {
        SCOPED_TRACE(screen);
        startOver();
        if (!open(screen)) {
            ADD_FAILURE() << screen << " does not open";
            continue;
        }
        ++visited;
        std::shared_ptr<SceneNode> opened = director().getRunningScene();
        std::vector<FoundButton> found = buttons();
        const std::size_t count = found.size();
        // Buttons are tapped one after another on the same opening while
        // they stay on it; a button gone, or missed after earlier taps (a
        // modal over it), gets the screen opened afresh, and only a miss on
        // a fresh screen counts.
        bool fresh = true;
        const auto reopen = [&]() {
            ++reopened;
            startOver();
            const bool ok = open(screen);
            opened = director().getRunningScene();
            found = buttons();
            fresh = true;
            return ok && found.size() == count;
        };
        for (std::size_t index = 0; index < count; ++index) {
            if (!fresh && !stillThere(*found[index].node, *opened) && !reopen()) {
                ADD_FAILURE() << screen << " shows " << found.size() << " buttons on reopening, " << count
                              << " the first time";
                break;
            }
            ++tapped;
            captions += found[index].caption ? 1 : 0;
            bool ran = tapRuns(found[index]);
            if (!ran && !fresh) {
                if (!reopen()) {
                    ADD_FAILURE() << screen << " shows " << found.size() << " buttons on reopening, " << count
                                  << " the first time";
                    break;
                }
                ran = tapRuns(found[index]);
            }
            // A modal's own button over it (a popup's mask) is pressed
            // first, as a child would close the popup; then it is tried again.
            if (!ran && claimer && claimer != found[index].node && claimer->answersTaps()
                && Node::getLastPressed() == claimer.get()) {
                ++behindModals;
                ran = tapRuns(found[index]);
            }
            // An alert over the screen (the printables page's "No Internet
            // Connectivity" offline) is closed by its first button, as a
            // parent would, and the tap tried again.
            if (!ran) {
                if (auto alert = std::dynamic_pointer_cast<AlertView>(claimer)) {
                    if (auto close = alert->getButtonAtIndex(0); close && tapRuns(FoundButton{close, {}, nullptr})) {
                        ++behindModals;
                        ran = tapRuns(found[index]);
                    }
                }
            }
            fresh = false;
            if (!ran) {
                std::string line = describe(screen, found[index], aimAt(found[index]));
                if (claimer && claimer != found[index].node) {
                    line += ", taken by " + kindOf(*claimer) + " tag " + std::to_string(claimer->getTag());
                }
                unreachable.push_back(line);
            }
        }
    }
    std::cout << "Button census: " << visited << " screens visited, " << tapped << " buttons tapped (" << captions
              << " by their captions), " << reopened << " fresh openings for them, " << behindModals
              << " reached after closing a popup over them\n";
    std::ostringstream list;
    for (const auto& line : unreachable) {
        list << "\n  " << line;
    }
    EXPECT_TRUE(unreachable.empty()) << unreachable.size()
                                     << " buttons do not answer a tap at their centre or on their captions:"
                                     << list.str();
}

} // namespace
} // namespace quorvane
