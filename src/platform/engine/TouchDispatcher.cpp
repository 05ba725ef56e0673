/*
 * Routes platform touch and wheel input to the nodes of the running scene. A begin builds a Touch
 * and records it in `touches` keyed by id. It then walks the scene's responders top-most first
 * until one claims the touch, and records that node as a weak owner. Moves, ends and cancels look
 * the id up in `touches` and call only the recorded owner. Ends and cancels drop the entry. Ids
 * with no entry, whether never claimed or already ended, are ignored.
 */
#include "platform/engine/TouchDispatcher.h"

#include "platform/engine/Director.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Touch.h"
#include "platform/engine/TouchEvent.h"

namespace quorvane {

// Builds the list in drawing order, back to front. The leading children with z order below zero
// are collected first, then the node itself, then the remaining children. An invisible node hides
// its whole subtree.
void TouchDispatcher::collectResponders(const std::shared_ptr<Node>& node, std::vector<std::shared_ptr<Node>>& out)
{
    if (!node->isVisible()) {
        return;
    }
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Stops at the first child whose z order is zero or more; every later child is collected after
    // the node.
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) {
        collectResponders(children[i], out);
    }
    if (node->isUserInteractionEnabled()) {
        out.push_back(node);
    }
    for (; i < children.size(); ++i) {
        collectResponders(children[i], out);
    }
}

// Linear scan over the active touches, comparing raw pointers of the owners that are still alive.
bool TouchDispatcher::nodeHoldsTouch(const Node* node) const
{
    for (const auto& [id, active] : touches) {
        if (auto owner = active.owner.lock(); owner.get() == node) {
            return true;
        }
    }
    return false;
}

// Any live owner flagged exclusive blocks every new touch. A touch that has not been claimed has
// no owner and never counts.
bool TouchDispatcher::exclusiveTouchHeld() const
{
    for (const auto& [id, active] : touches) {
        if (auto owner = active.owner.lock(); owner && owner->isExclusiveTouch()) {
            return true;
        }
    }
    return false;
}

// Touches come out in ascending id order, the order of the map.
std::vector<std::shared_ptr<Touch>> TouchDispatcher::allTouches() const
{
    std::vector<std::shared_ptr<Touch>> result;
    for (const auto& [id, active] : touches) {
        result.push_back(active.touch);
    }
    return result;
}

void TouchDispatcher::touchBegan(std::int64_t id, Point locationInView)
{
    if (touches.count(id) != 0) {
        // A begin for a touch we still hold: the end was lost; end the old one first.
        touchCancelled(id, locationInView);
    }
    Director& director = Director::getSharedInstance();
    auto touch = std::make_shared<Touch>(id, locationInView, director.getWinSize().height);
    // Recorded before the responders are asked, so the event built below already contains the new
    // touch.
    touches[id] = ActiveTouch{touch, {}};
    const auto scene = director.getRunningScene();
    // A refused touch is removed again, so its later moves and ends find no entry and are ignored.
    if (!scene || exclusiveTouchHeld()) {
        touches.erase(id);
        return;
    }
    std::vector<std::shared_ptr<Node>> responders;
    collectResponders(scene, responders);
    const TouchEvent event(allTouches());
    const Point world = touch->getLocation();
    // Reverse of drawing order: the top-most responder is offered the touch first.
    for (auto it = responders.rbegin(); it != responders.rend(); ++it) {
        const auto& node = *it;
        // An earlier responder's handler may have changed the tree.
        if (!node->isRunning() || !node->isUserInteractionEnabled()) {
            continue;
        }
        // A node without multiple touch skips any further touch while it already holds one.
        if (!node->isMultipleTouchEnabled() && nodeHoldsTouch(node.get())) {
            continue;
        }
        if (!node->hitTestWithWorldPos(world)) {
            continue;
        }
        if (node->touchBegan(*touch, event)) {
            // The handler may have cancelled this touch or begun a new one under the same id. The
            // owner is stored only if this same Touch object is still the entry.
            if (auto found = touches.find(id); found != touches.end() && found->second.touch == touch) {
                found->second.owner = node;
            }
            return;
        }
    }
    // No node claimed it; the id is forgotten.
    touches.erase(id);
}

void TouchDispatcher::touchMoved(std::int64_t id, Point locationInView)
{
    deliver(id, locationInView, Phase::Moved);
}

void TouchDispatcher::touchEnded(std::int64_t id, Point locationInView)
{
    deliver(id, locationInView, Phase::Ended);
}

void TouchDispatcher::touchCancelled(std::int64_t id, Point locationInView)
{
    deliver(id, locationInView, Phase::Cancelled);
}

void TouchDispatcher::deliver(std::int64_t id, Point locationInView, Phase phase)
{
    const auto found = touches.find(id);
    if (found == touches.end()) {
        return;
    }
    // Copied by value because the erase below invalidates the iterator; the copy keeps the Touch
    // alive through the callback.
    const ActiveTouch active = found->second;
    if (phase != Phase::Moved) {
        // Removed before the callback, so the entry is gone even when the owner no longer exists
        // or a handler begins a new touch with this id.
        touches.erase(found);
    }
    active.touch->moveTo(locationInView);
    const auto owner = active.owner.lock();
    // The touch is still moved and, for an end or cancel, forgotten; only the callback is skipped.
    if (!owner || !owner->isRunning()) {
        return;
    }
    std::vector<std::shared_ptr<Touch>> all = allTouches();
    if (phase != Phase::Moved) {
        // An ended or cancelled touch is no longer in the map, so it is appended to keep it in its
        // own event.
        all.push_back(active.touch);
    }
    const TouchEvent event(std::move(all));
    switch (phase) {
    case Phase::Moved:
        owner->touchMoved(*active.touch, event);
        break;
    case Phase::Ended:
        owner->touchEnded(*active.touch, event);
        break;
    case Phase::Cancelled:
        owner->touchCancelled(*active.touch, event);
        break;
    }
}

void TouchDispatcher::scrollWheel(Point locationInView, double deltaY)
{
    Director& director = Director::getSharedInstance();
    const auto scene = director.getRunningScene();
    if (!scene) {
        return;
    }
    std::vector<std::shared_ptr<Node>> responders;
    collectResponders(scene, responders);
    // Converted through the director, not through the height flip that Touch uses.
    const Point world = director.convertToGL(locationInView);
    for (auto it = responders.rbegin(); it != responders.rend(); ++it) {
        // The first node that returns true takes the wheel turn; the nodes below it are not asked.
        if ((*it)->isRunning() && (*it)->isUserInteractionEnabled() && (*it)->scrollWheel(world, deltaY)) {
            return;
        }
    }
}

void TouchDispatcher::cancelAllTouches()
{
    // Ids are copied first because each touchCancelled erases from the map being walked. Each
    // touch is cancelled at its current view location.
    std::vector<std::pair<std::int64_t, Point>> down;
    for (const auto& [id, active] : touches) {
        down.emplace_back(id, active.touch->getLocationInView());
    }
    for (const auto& [id, location] : down) {
        touchCancelled(id, location);
    }
}

std::shared_ptr<Node> TouchDispatcher::getClaimingNode(std::int64_t id) const
{
    const auto found = touches.find(id);
    // nullptr for an unknown id, a touch whose owner has been destroyed, or a touch not yet
    // claimed.
    return found == touches.end() ? nullptr : found->second.owner.lock();
}

} // namespace quorvane
