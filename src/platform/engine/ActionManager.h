#pragma once
// Runs the actions of every target once a frame while the director is not
// paused. Owned by the director; Node::runAction and friends go through it.
//
// The manager holds actions strongly and their targets weakly: a target
// that is freed loses its actions silently. An action that was told to stop
// (detached) stays registered under its target until it is done, so its
// pending calls still fire; removal (removeAction, removeActionByTag,
// removeAllActionsFromTarget) cancels at once. Actions run during a frame
// are first stepped on the next frame, with time counted from this one.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace quorvane {

class Action;
class ActionTarget;

class ActionManager {
public:
    // Starts the action on the target; a paused one waits for resumeTarget().
    void addAction(std::shared_ptr<Action> action, const std::shared_ptr<ActionTarget>& target, bool paused);
    void removeAction(const std::shared_ptr<Action>& action);
    // The first action of the target with the tag.
    void removeActionByTag(std::int64_t tag, const ActionTarget* target);
    void removeAllActionsFromTarget(const ActionTarget* target);
    void removeAllActions();
    std::shared_ptr<Action> getActionByTag(std::int64_t tag, const ActionTarget* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const ActionTarget* target) const;

    void pauseTarget(const ActionTarget* target);
    void resumeTarget(const ActionTarget* target);
    bool isTargetPaused(const ActionTarget* target) const;

    void update(double dt);

private:
    struct RunningAction {
        std::shared_ptr<Action> action;
        std::uint64_t addedInUpdate = 0;
    };
    struct Entry {
        std::weak_ptr<ActionTarget> target;
        bool paused = false;
        std::vector<RunningAction> actions;
        std::uint64_t order = 0;
    };

    std::shared_ptr<Entry> findEntry(const ActionTarget* target) const;
    void cancelSlot(RunningAction& slot);
    void prune();

    std::unordered_map<const ActionTarget*, std::shared_ptr<Entry>> entries;
    std::uint64_t nextEntryOrder = 0;
    std::uint64_t updateSerial = 0;
    bool updating = false;
};

} // namespace quorvane
