#pragma once
// The base of every action: something that changes a target over time, run
// by the action manager once per frame (see ActionManager for ownership).
//
// Two ways to end an action early, both relied on by the characters:
// - stop() detaches it: from then on it no longer changes its target, but it
//   keeps running, so the calls still pending in its sequence fire at their
//   times, and it stays registered under its target until it is done;
// - cancel() (what removal does: stopAllActions, stopActionByTag, a node
//   removed with clean-up) ends it for good: nothing more of it runs.
#include <cstdint>
#include <memory>

namespace quorvane {

class ActionTarget;
class Node;

class Action : public std::enable_shared_from_this<Action> {
public:
    static constexpr std::int64_t kInvalidTag = -1;
    // Two times closer than this are the same frame time.
    static constexpr double kTimeEpsilon = 1e-7;

    virtual ~Action() = default;

    // A fresh, unstarted copy (run the same action on several targets).
    virtual std::shared_ptr<Action> clone() const = 0;

    // Called when the action starts on a target (nullptr: runs detached).
    virtual void startWithTarget(ActionTarget* target);
    // Detaches the action from its target (see above). Safe to call twice.
    virtual void stop();
    // Ends the action for good (see above).
    virtual void cancel();
    virtual bool isDone() const = 0;
    // Advances by `dt` seconds of frame time.
    virtual void step(double dt) = 0;
    // Applies progress `t` (0 at the start, 1 at the end).
    virtual void update(double t) = 0;

    // The target it changes, nullptr once detached.
    ActionTarget* getTarget() const { return target; }
    // The target as a node, when it is one.
    Node* getTargetNode() const { return targetNode; }
    bool isCancelled() const { return cancelled; }

    std::int64_t getTag() const { return tag; }
    void setTag(std::int64_t value) { tag = value; }

protected:
    Action() = default;
    Action(const Action& other) : std::enable_shared_from_this<Action>(), tag(other.tag) {}

private:
    ActionTarget* target = nullptr;
    Node* targetNode = nullptr;
    std::int64_t tag = kInvalidTag;
    bool cancelled = false;
};

} // namespace quorvane
