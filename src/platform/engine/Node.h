#pragma once
// A node of the scene graph: a transform (position, anchor, rotation, scale,
// skew), an opacity and colour that reach its children, a visibility, and
// children drawn in z-order. Everything on screen is a node.
//
// Ownership: nodes live in std::shared_ptr. A parent owns its children; a
// child knows its parent only through a pointer the parent clears when it
// lets the child go, so getParent() is never dangling. Actions and timers
// of a node hold it weakly (see ActionManager and Scheduler); removing a
// node with clean-up cancels them.
#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/ActionTarget.h"
#include "platform/engine/AffineTransform.h"
#include "platform/engine/Color.h"
#include "platform/engine/Point.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Size.h"
#include "platform/foundation/LiveCounter.h"

namespace quorvane {

class Action;
class Renderer;
class SceneNode;
class Touch;
class TouchEvent;

class Node : public ActionTarget {
public:
    // Repeat count of a timer that runs until unscheduled.
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();
    using TimerCallback = std::function<void(double dt)>;

    static std::shared_ptr<Node> create();
    Node();
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // This node as a shared_ptr of its own class (or of a base class).
    template <class T = Node>
    std::shared_ptr<T> sharedAs()
    {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    template <class T = Node>
    std::weak_ptr<T> weakAs()
    {
        return sharedAs<T>();
    }

    // --- identity ---
    const std::string& getName() const { return name; }
    void setName(const std::string& value) { name = value; }
    // Integer tag, 0 when none was set (a widget may answer a tag of its own).
    virtual std::int64_t getTag() const { return tag; }
    virtual void setTag(std::int64_t value) { tag = value; }
    // Any object a screen wants to keep on the node (a learner's login...).
    const std::any& getUserObject() const { return userObject; }
    void setUserObject(std::any value) { userObject = std::move(value); }

    // --- hierarchy ---
    void addChild(std::shared_ptr<Node> child);
    void addChild(std::shared_ptr<Node> child, int z);
    // Sets the child's tag, then adds it at z.
    void addChild(std::shared_ptr<Node> child, int z, std::int64_t childTag);
    void addChild(std::shared_ptr<Node> child, int z, const std::string& childName);
    Node* getParent() const { return parent; }
    std::shared_ptr<Node> getParentShared() const;
    // Children in drawing order (z, then order of adding).
    const std::vector<std::shared_ptr<Node>>& getChildren() const;
    std::size_t getChildrenCount() const { return children.size(); }
    // The first child, in drawing order, with the tag; nullptr when none.
    std::shared_ptr<Node> getChildByTag(std::int64_t childTag) const;
    std::shared_ptr<Node> getChildByName(const std::string& childName, bool recursive = false) const;
    // The scene this node is in, or nullptr.
    SceneNode* getScene();

    // Removal with clean-up stops the removed nodes' actions and timers.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanupChild);
    void removeChild(const std::shared_ptr<Node>& child, bool cleanupChild = true)
    {
        removeChild(child.get(), cleanupChild);
    }
    virtual void removeChild(Node* child, bool cleanupChild = true);
    // Removes the first child with the tag; nothing when none.
    void removeChildByTag(std::int64_t childTag, bool cleanupChild = true);
    void removeChildByName(const std::string& childName, bool cleanupChild = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanupChildren);
    // Moves the child to z; it goes after the other children of that z.
    void reorderChild(Node* child, int z);
    int getZOrder() const { return zOrder; }
    // Changes z, re-ordering the node in its parent.
    void setZOrder(int z);

    // --- geometry ---
    // Virtual so a widget that moves its parts instead of itself (the icon
    // widget) can answer where it stands; actions read it through here.
    virtual const Point& getPosition() const { return position; }
    virtual void setPosition(const Point& value);
    void setPosition(double x, double y) { setPosition(Point{x, y}); }
    // Anchor in fractions of the content size: (0, 0) bottom left, (0.5, 0.5) centre.
    const Point& getAnchorPoint() const { return anchorPoint; }
    virtual void setAnchorPoint(const Point& value);
    Point getAnchorPointInPoints() const;
    const Size& getContentSize() const { return contentSize; }
    virtual void setContentSize(const Size& value);
    // Degrees, clockwise.
    double getRotation() const { return rotation; }
    virtual void setRotation(double degrees);
    // The horizontal scale (scaleX); use getScaleX/Y when they differ.
    double getScale() const { return scaleX; }
    virtual void setScale(double value);
    double getScaleX() const { return scaleX; }
    double getScaleY() const { return scaleY; }
    virtual void setScaleX(double value);
    virtual void setScaleY(double value);
    // Degrees.
    double getSkewX() const { return skewX; }
    double getSkewY() const { return skewY; }
    void setSkewX(double degrees);
    void setSkewY(double degrees);

    // The content rectangle in the parent's space, scale and rotation included.
    Rect getBoundingBox() const;
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    // The same, relative to the anchor point.
    Point convertToNodeSpaceAR(const Point& worldPoint) const;
    Point convertToWorldSpaceAR(const Point& nodePoint) const;
    Point convertTouchToNodeSpace(const Touch& touch) const;

    // --- appearance ---
    // Opacity 0 (clear) to 1 (opaque); larger values (240, 80) count as 1.
    double getOpacity() const { return opacity; }
    virtual void setOpacity(double value);
    // The opacity drawn: own opacity times the parent's displayed one (when cascading).
    double getDisplayedOpacity() const;
    bool isCascadeOpacityEnabled() const { return cascadeOpacity; }
    void setCascadeOpacityEnabled(bool enabled);
    // Colour (its alpha is not used: see opacity).
    const Color& getColor() const { return color; }
    virtual void setColor(const Color& value);
    Color getDisplayedColor() const;
    bool isCascadeColorEnabled() const { return cascadeColor; }
    void setCascadeColorEnabled(bool enabled);
    bool isVisible() const { return visible; }
    virtual void setVisible(bool value);
    // Mirroring; drawn by sprites, kept by plain nodes.
    bool isFlipX() const { return flipX; }
    bool isFlipY() const { return flipY; }
    virtual void setFlipX(bool value);
    virtual void setFlipY(bool value);

    // Tween access: "opacity", "rotation", "scale", "scaleX", "scaleY", "x", "y".
    void setFloatProperty(const std::string& property, double value) override;
    std::optional<double> getFloatProperty(const std::string& property) const override;

    // --- life cycle ---
    // Entering a running scene: actions and timers resume.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    // Leaving the running scene: actions and timers pause.
    virtual void onExit();
    // Stops actions and timers of the node and its whole subtree.
    virtual void cleanup();
    bool isRunning() const { return running; }

    // --- actions ---
    // Runs the action on this node (paused until the node is running).
    std::shared_ptr<Action> runAction(std::shared_ptr<Action> action);
    // Removal: cancels the action.
    void stopAction(const std::shared_ptr<Action>& action);
    void stopActionByTag(std::int64_t actionTag);
    void stopAllActions();
    std::shared_ptr<Action> getActionByTag(std::int64_t actionTag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- timers (see Scheduler) ---
    // Every `interval` seconds until unscheduled, the first call after one interval.
    void schedule(const std::string& key, TimerCallback callback, double interval);
    // `repeat` calls after the first, the first after `delay` (0: at the next frame).
    void schedule(const std::string& key, TimerCallback callback, double interval, unsigned repeat, double delay);
    void scheduleOnce(const std::string& key, TimerCallback callback, double delay);
    void unschedule(const std::string& key);
    void unscheduleAllSelectors();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) on every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(double dt);
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- touches (see TouchDispatcher) ---
    bool isUserInteractionEnabled() const { return userInteractionEnabled; }
    virtual void setUserInteractionEnabled(bool enabled) { userInteractionEnabled = enabled; }
    // Whether one node may hold several touches at once.
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled = enabled; }
    // While it holds a touch, no other touch begins anywhere.
    bool isExclusiveTouch() const { return exclusiveTouch; }
    void setExclusiveTouch(bool enabled) { exclusiveTouch = enabled; }
    // Points added around the content rectangle for hit tests.
    double getHitAreaExpansion() const { return hitAreaExpansion; }
    void setHitAreaExpansion(double points) { hitAreaExpansion = points; }
    // Whether the world point falls on this node.
    virtual bool hitTestWithWorldPos(const Point& worldPoint) const;
    // Answer true to claim the touch (its moves and end come here); false
    // passes it to the nodes below.
    virtual bool touchBegan(Touch& touch, const TouchEvent& event);
    virtual void touchMoved(Touch& touch, const TouchEvent& event);
    virtual void touchEnded(Touch& touch, const TouchEvent& event);
    virtual void touchCancelled(Touch& touch, const TouchEvent& event);
    // The mouse wheel turned over the node (positive: away from the user);
    // true takes it, false offers it to the nodes below.
    virtual bool scrollWheel(const Point& worldPoint, double deltaY);

    // --- presses ---
    // Whether a tap on the node would now run a handler of its own: a
    // button with its action set, enabled and showing. Plain nodes, and
    // layers that take touches anywhere, answer false. Whatever walks a
    // screen for its buttons (a tool, an accessibility reader, a census)
    // asks this rather than knowing every kind of button.
    virtual bool answersTaps() const { return false; }
    // The world point a finger aims at to press the node: the centre of its
    // content rectangle; buttons drawn by a child answer that child's centre.
    virtual Point getTapPoint() const;
    // How many press handlers have run in this process, and the node of the
    // last one (for comparison only; it may be gone). Main thread only.
    static std::uint64_t getPressCount();
    static const Node* getLastPressed();

    // --- drawing ---
    // Draws this node and its children; `parentToTarget` maps the parent's
    // space to render-target pixels.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToTarget, double parentOpacity,
                       const Color& parentColor);
    // Draws the node's own content with its node-to-target transform.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
                      const Color& displayedColor);
    // Children in drawing order (sorts them first when needed).
    void sortAllChildren();

protected:
    // A press handler of this node is about to run (see getPressCount).
    void notePressed() const;
    // Called after the transform-relevant state changed (subclasses cache geometry).
    virtual void transformChanged() {}

private:
    // Marks the frame for redrawing, then tells the subclass.
    void geometryChanged();
    void insertChild(std::shared_ptr<Node> child, int z);
    void detachChild(std::size_t index, bool cleanupChild);
    std::shared_ptr<ActionTarget> selfTarget();

    std::string name;
    std::int64_t tag = 0;
    std::any userObject;

    Node* parent = nullptr;
    mutable std::vector<std::shared_ptr<Node>> children;
    mutable bool childrenOrderDirty = false;
    int zOrder = 0;
    std::uint64_t orderOfArrival = 0;

    Point position;
    Point anchorPoint;
    Size contentSize;
    double rotation = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double skewX = 0.0;
    double skewY = 0.0;

    double opacity = 1.0;
    bool cascadeOpacity = true;
    Color color = Color::white();
    bool cascadeColor = false;
    bool visible = true;
    bool flipX = false;
    bool flipY = false;

    bool running = false;
    bool paused = false;
    bool userInteractionEnabled = false;
    bool multipleTouchEnabled = false;
    bool exclusiveTouch = false;
    double hitAreaExpansion = 0.0;
    LiveCounter<Node> liveCounter;
};

} // namespace quorvane
