// Every button of every registered screen answers a finger: each screen is
// opened as the game opens it (every registration, the build's bundle with
// its art at real sizes, a logged-in learner), left to settle on the manual
// clock, and each node that says it answers taps is tapped at its centre
// through the director's touch dispatcher. The tap must run that node's own
// handler; a button covered by another node, with an empty hit box or with
// no live target fails with its screen and tag. A button is judged on a
// freshly opened screen whenever earlier taps may have spoiled it (a modal
// over it, the screen left), so such taps count against nothing.
#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenCensus.h"
#include "platform/app/AlertView.h"
#include "platform/app/OverlayView.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/TouchDispatcher.h"
#include "shell/screens/ScreenRegistry.h"

namespace quorvane {
namespace {

// A button found on a screen, as a tap would aim at it.
struct FoundButton {
    std::shared_ptr<Node> node;
    Point view;
};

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
        return found;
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
                found.push_back(FoundButton{node, at});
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

    // Taps the node's centre; true when its own press handler ran.
    bool tapRuns(const Node& node)
    {
        static std::int64_t touchId = 70000;
        ++touchId;
        const Point view = director().convertToUI(node.getTapPoint());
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

    static std::string describe(const std::string& screen, const Node& node, const Point& view)
    {
        std::ostringstream text;
        text << screen << ": tag " << node.getTag() << " (" << kindOf(node);
        if (!node.getName().empty()) {
            text << " \"" << node.getName() << "\"";
        }
        text << ") at (" << view.x << ", " << view.y << ")";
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
            bool ran = tapRuns(*found[index].node);
            if (!ran && !fresh) {
                if (!reopen()) {
                    ADD_FAILURE() << screen << " shows " << found.size() << " buttons on reopening, " << count
                                  << " the first time";
                    break;
                }
                ran = tapRuns(*found[index].node);
            }
            // A modal's own button over it (a popup's mask) is pressed
            // first, as a child would close the popup; then it is tried again.
            if (!ran && claimer && claimer != found[index].node && claimer->answersTaps()
                && Node::getLastPressed() == claimer.get()) {
                ++behindModals;
                ran = tapRuns(*found[index].node);
            }
            // An alert over the screen (the printables page's "No Internet
            // Connectivity" offline) is closed by its first button, as a
            // parent would, and the tap tried again.
            if (!ran) {
                if (auto alert = std::dynamic_pointer_cast<AlertView>(claimer)) {
                    if (auto close = alert->getButtonAtIndex(0); close && tapRuns(*close)) {
                        ++behindModals;
                        ran = tapRuns(*found[index].node);
                    }
                }
            }
            fresh = false;
            if (!ran) {
                const Node& node = *found[index].node;
                std::string line = describe(screen, node, director().convertToUI(node.getTapPoint()));
                if (claimer && claimer != found[index].node) {
                    line += ", taken by " + kindOf(*claimer) + " tag " + std::to_string(claimer->getTag());
                }
                unreachable.push_back(line);
            }
        }
    }
    std::cout << "Button census: " << visited << " screens visited, " << tapped << " buttons tapped, " << reopened
              << " fresh openings for them, " << behindModals << " reached after closing a popup over them\n";
    std::ostringstream list;
    for (const auto& line : unreachable) {
        list << "\n  " << line;
    }
    EXPECT_TRUE(unreachable.empty()) << unreachable.size()
                                     << " buttons do not answer a tap at their centre:" << list.str();
}

} // namespace
} // namespace quorvane
