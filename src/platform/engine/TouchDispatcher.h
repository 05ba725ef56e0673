#pragma once
// Hands touches to the nodes of the running scene. A touch that begins goes
// to the top-most node (drawing order) that has user interaction enabled,
// is visible, is hit by the touch and claims it (touchBegan answers true);
// its moves and its end go to that node only. Several touches may be down
// at once (the split-screen board takes two). Owned by the director; back
// ends and tests feed it view-space points (origin top left, in points).
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Point.h"

namespace quorvane {

class Node;
class Touch;

class TouchDispatcher {
public:
    void touchBegan(std::int64_t id, Point locationInView);
    void touchMoved(std::int64_t id, Point locationInView);
    void touchEnded(std::int64_t id, Point locationInView);
    void touchCancelled(std::int64_t id, Point locationInView);
    // A turn of the mouse wheel at a view point (positive: away from the
    // user): offered to the nodes under it, top-most first, until one takes it.
    void scrollWheel(Point locationInView, double deltaY);
    // Cancels every touch that is down (a scene change, the app leaving).
    void cancelAllTouches();

    std::size_t getActiveTouchCount() const { return touches.size(); }
    // The node holding the touch, or nullptr.
    std::shared_ptr<Node> getClaimingNode(std::int64_t id) const;

private:
    enum class Phase { Moved, Ended, Cancelled };
    struct ActiveTouch {
        std::shared_ptr<Touch> touch;
        std::weak_ptr<Node> owner;
    };

    void deliver(std::int64_t id, Point locationInView, Phase phase);
    std::vector<std::shared_ptr<Touch>> allTouches() const;
    static void collectResponders(const std::shared_ptr<Node>& node, std::vector<std::shared_ptr<Node>>& out);
    bool nodeHoldsTouch(const Node* node) const;
    bool exclusiveTouchHeld() const;

    std::map<std::int64_t, ActiveTouch> touches;
};

} // namespace quorvane
