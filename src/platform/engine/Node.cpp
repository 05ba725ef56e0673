/*
 * Implements the scene-graph node. Each node owns its children through shared pointers and points
 * back to its parent by a raw pointer. Children are re-sorted lazily by z order and then by
 * arrival. Geometry setters mark a redraw and call transformChanged(), and transforms compose from
 * node to parent to world. onEnter and onExit carry the running flag down the tree and resume or
 * pause the node's timers and actions in the Director's Scheduler and ActionManager. visit() draws
 * children with negative z, then the node itself, then the rest, passing opacity and colour down
 * where cascading is on. A process-wide record counts item presses.
 */
#include "platform/engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <spdlog/spdlog.h>

#include "platform/engine/ActionManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/RedrawFlag.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Touch.h"
#include "platform/engine/actions/Action.h"

namespace quorvane {

namespace {
// Each insert or reorder gets a larger number than any before it. Children with equal z therefore
// keep that order, and the later one is drawn on top.
std::uint64_t nextOrderOfArrival()
{
    static std::uint64_t counter = 0;
    return ++counter;
}

double toRadians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

const std::string kUpdateKey = "update";
} // namespace

std::shared_ptr<Node> Node::create()
{
    return std::make_shared<Node>();
}

Node::Node() = default;

// Children hold a raw back pointer to this node, so it is cleared for any child that other owners
// keep alive.
Node::~Node()
{
    for (auto& child : children) {
        child->parent = nullptr;
    }
}

// --- hierarchy ---

void Node::addChild(std::shared_ptr<Node> child)
{
    // This overload keeps the child's own zOrder. A null child is dropped here without the warning
    // the other overloads log.
    if (child) {
        const int z = child->zOrder;
        insertChild(std::move(child), z);
    }
}

void Node::addChild(std::shared_ptr<Node> child, int z)
{
    insertChild(std::move(child), z);
}

void Node::addChild(std::shared_ptr<Node> child, int z, std::int64_t childTag)
{
    if (child) {
        child->setTag(childTag);
    }
    insertChild(std::move(child), z);
}

void Node::addChild(std::shared_ptr<Node> child, int z, const std::string& childName)
{
    if (child) {
        child->setName(childName);
    }
    insertChild(std::move(child), z);
}

void Node::insertChild(std::shared_ptr<Node> child, int z)
{
    if (!child) {
        spdlog::warn("Ignoring a null child added to node '{}'", name);
        return;
    }
    // Refuses a child that already has a parent or is this node. The loop after it refuses any
    // ancestor, which would otherwise make a cycle.
    if (child->parent != nullptr || child.get() == this) {
        spdlog::error("Node '{}' already has a parent; not adding it to '{}'", child->name, name);
        return;
    }
    for (const Node* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent) {
        if (ancestor == child.get()) {
            spdlog::error("Node '{}' is an ancestor of '{}'; not adding it", child->name, name);
            return;
        }
    }
    child->parent = this;
    child->zOrder = z;
    child->orderOfArrival = nextOrderOfArrival();
    children.push_back(child);
    childrenOrderDirty = true;
    RedrawFlag::mark();
    // A child added to a running tree enters at once, so its timers and actions resume right away.
    if (running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

std::shared_ptr<Node> Node::getParentShared() const
{
    return parent != nullptr ? parent->sharedAs<Node>() : nullptr;
}

const std::vector<std::shared_ptr<Node>>& Node::getChildren() const
{
    // Sorting is deferred until the children are read. The returned reference becomes stale after
    // any later add, remove or reorder.
    const_cast<Node*>(this)->sortAllChildren();
    return children;
}

void Node::sortAllChildren()
{
    if (!childrenOrderDirty) {
        return;
    }
    // Arrival numbers are unique, so the order is deterministic even though std::sort is not
    // stable. For example, (z 0, arrival 5), (z -1, arrival 9) and (z 0, arrival 3) sort to -1/9,
    // 0/3, 0/5.
    std::sort(children.begin(), children.end(), [](const auto& lhs, const auto& rhs) {
        if (lhs->zOrder != rhs->zOrder) {
            return lhs->zOrder < rhs->zOrder;
        }
        return lhs->orderOfArrival < rhs->orderOfArrival;
    });
    childrenOrderDirty = false;
}

std::shared_ptr<Node> Node::getChildByTag(std::int64_t childTag) const
{
    for (const auto& child : getChildren()) {
        if (child->getTag() == childTag) {
            return child;
        }
    }
    return nullptr;
}

std::shared_ptr<Node> Node::getChildByName(const std::string& childName, bool recursive) const
{
    for (const auto& child : getChildren()) {
        if (child->name == childName) {
            return child;
        }
    }
    // Direct children are checked before any grandchild, then each child's subtree is searched
    // depth-first in draw order.
    if (recursive) {
        for (const auto& child : getChildren()) {
            if (auto found = child->getChildByName(childName, true)) {
                return found;
            }
        }
    }
    return nullptr;
}

SceneNode* Node::getScene()
{
    Node* node = this;
    while (node != nullptr) {
        // The search starts at this node, so a scene returns itself.
        if (auto* scene = dynamic_cast<SceneNode*>(node)) {
            return scene;
        }
        node = node->parent;
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanupChild)
{
    if (parent != nullptr) {
        parent->removeChild(this, cleanupChild);
    }
}

void Node::removeChild(Node* child, bool cleanupChild)
{
    if (child == nullptr) {
        return;
    }
    const auto found = std::find_if(children.begin(), children.end(),
                                    [child](const auto& candidate) { return candidate.get() == child; });
    if (found != children.end()) {
        detachChild(static_cast<std::size_t>(found - children.begin()), cleanupChild);
    }
}

void Node::detachChild(std::size_t index, bool cleanupChild)
{
    // Keep the child alive through its exit handlers, which may change the tree.
    std::shared_ptr<Node> child = children[index];
    // Exit handlers run before cleanup. The child is then looked up again, because the handlers
    // may have moved it or removed it already, and its parent is cleared only if it was still in
    // the list.
    if (child->running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanupChild) {
        child->cleanup();
    }
    const auto found = std::find(children.begin(), children.end(), child);
    if (found != children.end()) {
        children.erase(found);
        child->parent = nullptr;
        RedrawFlag::mark();
    }
}

void Node::removeChildByTag(std::int64_t childTag, bool cleanupChild)
{
    if (auto child = getChildByTag(childTag)) {
        removeChild(child.get(), cleanupChild);
    }
}

void Node::removeChildByName(const std::string& childName, bool cleanupChild)
{
    if (auto child = getChildByName(childName)) {
        removeChild(child.get(), cleanupChild);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanupChildren)
{
    std::vector<std::shared_ptr<Node>> removed;
    // Swapping first means exit handlers see an already empty child list. The removed children are
    // handled in their current, possibly unsorted, order.
    removed.swap(children);
    if (!removed.empty()) {
        RedrawFlag::mark();
    }
    for (auto& child : removed) {
        if (child->running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanupChildren) {
            child->cleanup();
        }
        child->parent = nullptr;
    }
}

void Node::reorderChild(Node* child, int z)
{
    if (child == nullptr || child->parent != this) {
        return;
    }
    child->zOrder = z;
    // A fresh arrival number puts the reordered child after every sibling with the same new z.
    child->orderOfArrival = nextOrderOfArrival();
    childrenOrderDirty = true;
    RedrawFlag::mark();
}

void Node::setZOrder(int z)
{
    if (parent != nullptr) {
        parent->reorderChild(this, z);
    } else {
        zOrder = z;
        RedrawFlag::mark();
    }
}

// --- geometry ---

void Node::setPosition(const Point& value)
{
    // Each setter returns early when the value is unchanged, so no redraw is marked.
    if (value == position) {
        return;
    }
    position = value;
    geometryChanged();
}

void Node::setAnchorPoint(const Point& value)
{
    if (value == anchorPoint) {
        return;
    }
    anchorPoint = value;
    geometryChanged();
}

Point Node::getAnchorPointInPoints() const
{
    return {anchorPoint.x * contentSize.width, anchorPoint.y * contentSize.height};
}

void Node::setContentSize(const Size& value)
{
    if (value == contentSize) {
        return;
    }
    contentSize = value;
    geometryChanged();
}

void Node::setRotation(double degrees)
{
    if (degrees == rotation) {
        return;
    }
    rotation = degrees;
    geometryChanged();
}

void Node::setScale(double value)
{
    // Returns early only when both axes already match.
    if (value == scaleX && value == scaleY) {
        return;
    }
    scaleX = value;
    scaleY = value;
    geometryChanged();
}

void Node::setScaleX(double value)
{
    if (value == scaleX) {
        return;
    }
    scaleX = value;
    geometryChanged();
}

void Node::setScaleY(double value)
{
    if (value == scaleY) {
        return;
    }
    scaleY = value;
    geometryChanged();
}

void Node::setSkewX(double degrees)
{
    if (degrees == skewX) {
        return;
    }
    skewX = degrees;
    geometryChanged();
}

void Node::setSkewY(double degrees)
{
    if (degrees == skewY) {
        return;
    }
    skewY = degrees;
    geometryChanged();
}

Rect Node::getBoundingBox() const
{
    return nodeToParentTransform().apply(Rect{Point{}, contentSize});
}

AffineTransform Node::nodeToParentTransform() const
{
    const Point anchor = getAnchorPointInPoints();
    // The anchor is moved to the origin and then scaled, skewed and rotated, and finally lands at
    // the position. For example, with content 100x50, anchor (0.5, 0.5) and position (200, 100),
    // the local point (0, 0) maps to (150, 75).
    AffineTransform t = AffineTransform::translation(-anchor.x, -anchor.y);
    t = t.then(AffineTransform::scaling(scaleX, scaleY));
    if (skewX != 0.0 || skewY != 0.0) {
        t = t.then(AffineTransform{1.0, std::tan(toRadians(skewY)), std::tan(toRadians(skewX)), 1.0, 0.0, 0.0});
    }
    if (rotation != 0.0) {
        // Engine rotation is clockwise; the transform's is counter-clockwise.
        t = t.then(AffineTransform::rotation(-toRadians(rotation)));
    }
    return t.then(AffineTransform::translation(position.x, position.y));
}

AffineTransform Node::parentToNodeTransform() const
{
    return nodeToParentTransform().inverted();
}

AffineTransform Node::nodeToWorldTransform() const
{
    // Applies each ancestor's transform after the one below it. The cost grows with depth on every
    // call, because nothing is cached here.
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent; p != nullptr; p = p->parent) {
        t = t.then(p->nodeToParentTransform());
    }
    return t;
}

AffineTransform Node::worldToNodeTransform() const
{
    return nodeToWorldTransform().inverted();
}

Point Node::convertToNodeSpace(const Point& worldPoint) const
{
    return worldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) const
{
    return nodeToWorldTransform().apply(nodePoint);
}

Point Node::convertToNodeSpaceAR(const Point& worldPoint) const
{
    // The AR variants measure node-space points from the anchor instead of the bottom-left corner.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Point Node::convertToWorldSpaceAR(const Point& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Point Node::convertTouchToNodeSpace(const Touch& touch) const
{
    return convertToNodeSpace(touch.getLocation());
}

// --- appearance ---

void Node::setOpacity(double value)
{
    // NaN becomes 0, and other values are clamped, so 1.5 becomes 1.
    const double clamped = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    if (clamped != opacity) {
        opacity = clamped;
        RedrawFlag::mark();
    }
}

double Node::getDisplayedOpacity() const
{
    double result = opacity;
    // Stops at the first ancestor that does not cascade, and that ancestor's own opacity is left
    // out. For example, own 0.5 under a cascading 0.8 under a non-cascading 0.5 gives 0.4.
    for (const Node* p = parent; p != nullptr && p->cascadeOpacity; p = p->parent) {
        result *= p->opacity;
    }
    return result;
}

void Node::setColor(const Color& value)
{
    // Alpha is forced to 1 because opacity is kept separately.
    const Color clamped = Color{value.r, value.g, value.b, 1.0}.clamped();
    if (clamped == color) {
        return;
    }
    color = clamped;
    RedrawFlag::mark();
}

Color Node::getDisplayedColor() const
{
    Color result = color;
    for (const Node* p = parent; p != nullptr && p->cascadeColor; p = p->parent) {
        result = result * p->color;
    }
    return result;
}

void Node::setVisible(bool value)
{
    if (value != visible) {
        visible = value;
        RedrawFlag::mark();
    }
}

void Node::setFlipX(bool value)
{
    if (value != flipX) {
        flipX = value;
        RedrawFlag::mark();
    }
}

void Node::setFlipY(bool value)
{
    if (value != flipY) {
        flipY = value;
        RedrawFlag::mark();
    }
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    if (enabled == cascadeOpacity) {
        return;
    }
    cascadeOpacity = enabled;
    RedrawFlag::mark();
}

void Node::setCascadeColorEnabled(bool enabled)
{
    if (enabled == cascadeColor) {
        return;
    }
    cascadeColor = enabled;
    RedrawFlag::mark();
}

void Node::geometryChanged()
{
    RedrawFlag::mark();
    transformChanged();
}

void Node::setFloatProperty(const std::string& property, double value)
{
    // Unknown property names are ignored, and reading "scale" returns scaleX.
    if (property == "opacity") {
        setOpacity(value);
    } else if (property == "rotation") {
        setRotation(value);
    } else if (property == "scale") {
        setScale(value);
    } else if (property == "scaleX") {
        setScaleX(value);
    } else if (property == "scaleY") {
        setScaleY(value);
    } else if (property == "x") {
        setPosition(Point{value, position.y});
    } else if (property == "y") {
        setPosition(Point{position.x, value});
    }
}

std::optional<double> Node::getFloatProperty(const std::string& property) const
{
    if (property == "opacity") {
        return opacity;
    }
    if (property == "rotation") {
        return rotation;
    }
    if (property == "scale" || property == "scaleX") {
        return scaleX;
    }
    if (property == "scaleY") {
        return scaleY;
    }
    if (property == "x") {
        return position.x;
    }
    if (property == "y") {
        return position.y;
    }
    return std::nullopt;
}

// --- life cycle ---

void Node::onEnter()
{
    // The node is marked running and resumed before its children. The loop walks a copy, because a
    // child's handler may change the tree, and skips children that have been moved elsewhere or
    // have already entered.
    running = true;
    resumeSchedulerAndActions();
    const auto current = getChildren();
    for (const auto& child : current) {
        if (child->parent == this && !child->running) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish()
{
    const auto current = getChildren();
    for (const auto& child : current) {
        if (child->parent == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart()
{
    const auto current = getChildren();
    for (const auto& child : current) {
        if (child->parent == this) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit()
{
    // The node pauses itself before its children, the reverse of onEnter.
    pauseSchedulerAndActions();
    running = false;
    const auto current = getChildren();
    for (const auto& child : current) {
        if (child->parent == this && child->running) {
            child->onExit();
        }
    }
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllSelectors();
    // Stops timers and actions in the whole subtree but detaches nothing.
    const auto current = children;
    for (const auto& child : current) {
        child->cleanup();
    }
}

// --- actions ---

std::shared_ptr<ActionTarget> Node::selfTarget()
{
    return shared_from_this();
}

std::shared_ptr<Action> Node::runAction(std::shared_ptr<Action> action)
{
    if (!action) {
        return nullptr;
    }
    // Actions start paused on a node that is not running or is paused; onEnter's resume starts
    // them.
    Director::getSharedInstance().getActionManager().addAction(action, selfTarget(), !running || paused);
    return action;
}

void Node::stopAction(const std::shared_ptr<Action>& action)
{
    Director::getSharedInstance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(std::int64_t actionTag)
{
    Director::getSharedInstance().getActionManager().removeActionByTag(actionTag, this);
}

void Node::stopAllActions()
{
    Director::getSharedInstance().getActionManager().removeAllActionsFromTarget(this);
}

std::shared_ptr<Action> Node::getActionByTag(std::int64_t actionTag) const
{
    return Director::getSharedInstance().getActionManager().getActionByTag(actionTag, this);
}

std::size_t Node::getNumberOfRunningActions() const
{
    return Director::getSharedInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- timers ---

void Node::schedule(const std::string& key, TimerCallback callback, double interval)
{
    // Repeats forever, and the first call comes one interval after scheduling.
    schedule(key, std::move(callback), interval, kRepeatForever, interval);
}

void Node::schedule(const std::string& key, TimerCallback callback, double interval, unsigned repeat, double delay)
{
    Director::getSharedInstance().getScheduler().schedule(shared_from_this(), key, std::move(callback), interval,
                                                          repeat, delay, !running || paused);
}

void Node::scheduleOnce(const std::string& key, TimerCallback callback, double delay)
{
    schedule(key, std::move(callback), 0.0, 0, delay);
}

void Node::unschedule(const std::string& key)
{
    Director::getSharedInstance().getScheduler().unschedule(this, key);
}

void Node::unscheduleAllSelectors()
{
    Director::getSharedInstance().getScheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const
{
    return Director::getSharedInstance().getScheduler().isScheduled(this, key);
}

void Node::scheduleUpdate()
{
    // The callback captures only a weak pointer, so it does not keep the node alive, and does
    // nothing once the node is gone.
    std::weak_ptr<ActionTarget> weakSelf = shared_from_this();
    Director::getSharedInstance().getScheduler().scheduleUpdate(
        shared_from_this(),
        [weakSelf](double dt) {
            if (auto self = weakSelf.lock()) {
                static_cast<Node*>(self.get())->update(dt);
            }
        },
        0, !running || paused);
}

void Node::unscheduleUpdate()
{
    Director::getSharedInstance().getScheduler().unscheduleUpdate(this);
}

void Node::update(double)
{}

void Node::pauseSchedulerAndActions()
{
    paused = true;
    Director::getSharedInstance().getScheduler().pauseTarget(this);
    Director::getSharedInstance().getActionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions()
{
    paused = false;
    Director::getSharedInstance().getScheduler().resumeTarget(this);
    Director::getSharedInstance().getActionManager().resumeTarget(this);
}

// --- touches ---

bool Node::hitTestWithWorldPos(const Point& worldPoint) const
{
    // The test runs in node space on the content rectangle, grown by hitAreaExpansion on every
    // side. For example, 100x40 with an expansion of 10 tests the rectangle (-10, -10, 120, 60).
    const Point local = convertToNodeSpace(worldPoint);
    const double e = hitAreaExpansion;
    return Rect{-e, -e, contentSize.width + 2.0 * e, contentSize.height + 2.0 * e}.containsPoint(local);
}

bool Node::touchBegan(Touch&, const TouchEvent&)
{
    return false;
}

namespace {
// A process-wide tally of presses. last only records the address of the most recently pressed node
// and does not own it.
struct PressRecord {
    std::uint64_t count = 0;
    const Node* last = nullptr;
};

PressRecord& pressRecord()
{
    static PressRecord record;
    return record;
}
} // namespace

Point Node::getTapPoint() const
{
    // The centre of the content rectangle, in world coordinates.
    return convertToWorldSpace(Point{contentSize.width / 2.0, contentSize.height / 2.0});
}

std::uint64_t Node::getPressCount()
{
    return pressRecord().count;
}

const Node* Node::getLastPressed()
{
    return pressRecord().last;
}

void Node::notePressed() const
{
    ++pressRecord().count;
    pressRecord().last = this;
}

void Node::touchMoved(Touch&, const TouchEvent&)
{}
void Node::touchEnded(Touch&, const TouchEvent&)
{}
void Node::touchCancelled(Touch&, const TouchEvent&)
{}

// --- drawing ---

void Node::visit(Renderer& renderer, const AffineTransform& parentToTarget, double parentOpacity,
                 const Color& parentColor)
{
    // Here, a parent opacity of 0.8 and an own opacity of 0.5 give 0.4. A fully transparent node
    // that does not cascade still lets its children draw at full opacity.
    const double displayedOpacity = opacity * parentOpacity;
    // Hidden, or clear with the clearness passed on: nothing of the subtree shows.
    if (!visible || (displayedOpacity <= 0.0 && cascadeOpacity)) {
        return;
    }
    // Sorting here puts the negative-z children first, which the split loop below relies on.
    sortAllChildren();
    const AffineTransform toTarget = nodeToParentTransform().then(parentToTarget);
    const Color displayedColor = color * parentColor;
    const double childOpacity = cascadeOpacity ? displayedOpacity : 1.0;
    const Color childColor = cascadeColor ? displayedColor : Color::white();

    // Drawing never changes the tree, so the children are walked in place.
    std::size_t i = 0;
    for (; i < children.size() && children[i]->zOrder < 0; ++i) {
        children[i]->visit(renderer, toTarget, childOpacity, childColor);
    }
    // A transparent node that does not cascade skips its own drawing, but its children still draw.
    if (displayedOpacity > 0.0) {
        draw(renderer, toTarget, displayedOpacity, displayedColor);
    }
    for (; i < children.size(); ++i) {
        children[i]->visit(renderer, toTarget, childOpacity, childColor);
    }
}

bool Node::scrollWheel(const Point&, double)
{
    return false;
}

void Node::draw(Renderer&, const AffineTransform&, double, const Color&)
{}

} // namespace quorvane
