/*
 * Keeps one entry of running actions per target address and steps them from update. Removal during
 * update only empties a slot through cancelSlot. prune, run at the end of update or at once
 * otherwise, drops empty slots and entries, so update's indices never shift under it. Entries of
 * freed targets count as absent to lookups.
 */
#include "platform/engine/ActionManager.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/engine/ActionTarget.h"
#include "platform/engine/EntriesInInsertionOrder.h"
#include "platform/engine/actions/Action.h"

namespace quorvane {

std::shared_ptr<ActionManager::Entry> ActionManager::findEntry(const ActionTarget* target) const
{
    const auto found = entries.find(target);
    // An entry may outlive its target until prune, so an expired one counts as absent.
    if (found == entries.end() || found->second->target.expired()) {
        return nullptr;
    }
    return found->second;
}

void ActionManager::addAction(std::shared_ptr<Action> action, const std::shared_ptr<ActionTarget>& target, bool paused)
{
    if (!action || !target) {
        return;
    }
    auto& slot = entries[target.get()];
    // A stale entry at this address belongs to a freed target whose memory was reused. Its actions
    // are cancelled and a new entry begins. The paused flag applies only to a new entry; an
    // existing one keeps its own.
    if (!slot || slot->target.expired()) {
        if (slot) {
            for (auto& running : slot->actions) {
                cancelSlot(running);
            }
        }
        slot = std::make_shared<Entry>();
        slot->target = target;
        slot->paused = paused;
        slot->order = ++nextEntryOrder;
    }
    for (const auto& running : slot->actions) {
        if (running.action == action) {
            spdlog::warn("Action already running on its target; not adding it twice");
            return;
        }
    }
    // Added during update, the action carries this frame's serial, so update skips it until the
    // next frame.
    slot->actions.push_back(RunningAction{action, updating ? updateSerial : 0});
    action->startWithTarget(target.get());
}

void ActionManager::cancelSlot(RunningAction& slot)
{
    if (slot.action) {
        // The slot is emptied before cancel() runs, so a call back into the manager from cancel()
        // no longer finds this action.
        auto action = std::move(slot.action);
        slot.action.reset();
        action->cancel();
    }
}

void ActionManager::removeAction(const std::shared_ptr<Action>& action)
{
    if (!action) {
        return;
    }
    for (auto& [key, entry] : entries) {
        for (auto& running : entry->actions) {
            if (running.action == action) {
                cancelSlot(running);
                // During update the slot stays empty in place, and the prune at the end of update
                // removes it.
                if (!updating) {
                    prune();
                }
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(std::int64_t tag, const ActionTarget* target)
{
    if (auto entry = findEntry(target)) {
        for (auto& running : entry->actions) {
            if (running.action && running.action->getTag() == tag) {
                cancelSlot(running);
                break;
            }
        }
        if (!updating) {
            prune();
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const ActionTarget* target)
{
    // Looked up directly rather than through findEntry, so the actions of a freed target are
    // cancelled too.
    const auto found = entries.find(target);
    if (found == entries.end()) {
        return;
    }
    auto entry = found->second;
    for (auto& running : entry->actions) {
        cancelSlot(running);
    }
    if (!updating) {
        prune();
    }
}

void ActionManager::removeAllActions()
{
    for (auto& [key, entry] : entries) {
        for (auto& running : entry->actions) {
            cancelSlot(running);
        }
    }
    if (!updating) {
        entries.clear();
    }
}

std::shared_ptr<Action> ActionManager::getActionByTag(std::int64_t tag, const ActionTarget* target) const
{
    if (auto entry = findEntry(target)) {
        for (const auto& running : entry->actions) {
            if (running.action && running.action->getTag() == tag) {
                return running.action;
            }
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const ActionTarget* target) const
{
    if (auto entry = findEntry(target)) {
        // Cancelled or finished slots wait empty for prune and are not counted.
        return static_cast<std::size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                                      [](const auto& running) { return running.action != nullptr; }));
    }
    return 0;
}

void ActionManager::pauseTarget(const ActionTarget* target)
{
    if (auto entry = findEntry(target)) {
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(const ActionTarget* target)
{
    if (auto entry = findEntry(target)) {
        entry->paused = false;
    }
}

bool ActionManager::isTargetPaused(const ActionTarget* target) const
{
    auto entry = findEntry(target);
    return entry && entry->paused;
}

void ActionManager::update(double dt)
{
    updating = true;
    ++updateSerial;
    // A copy of the entries, so entries added or dropped while actions step do not disturb this
    // loop.
    const std::vector<std::shared_ptr<Entry>> ordered = entriesInInsertionOrder(entries);

    for (auto& entry : ordered) {
        // Holding the target keeps it alive while its actions touch it.
        const auto target = entry->target.lock();
        if (!target) {
            for (auto& running : entry->actions) {
                cancelSlot(running);
            }
            continue;
        }
        // The paused flag is read again at each step, so pausing the target from inside an action
        // stops its later actions this frame.
        for (std::size_t i = 0; i < entry->actions.size() && !entry->paused; ++i) {
            // The copy keeps the action alive if its slot is cancelled during step, and it
            // survives the vector growing when step adds actions.
            const RunningAction running = entry->actions[i];
            if (!running.action || running.addedInUpdate == updateSerial) {
                continue;
            }
            running.action->step(dt);
            if (running.action->isCancelled()) {
                continue;
            }
            if (running.action->isDone()) {
                running.action->stop();
                // Taken again after stop(), which may have added actions and moved the vector. The
                // slot is cleared only if it still holds this action.
                auto& slot = entry->actions[i];
                if (slot.action == running.action) {
                    slot.action.reset();
                }
            }
        }
    }
    updating = false;
    prune();
}

void ActionManager::prune()
{
    for (auto it = entries.begin(); it != entries.end();) {
        Entry& entry = *it->second;
        std::erase_if(entry.actions, [](const auto& running) { return !running.action; });
        if (entry.actions.empty() || entry.target.expired()) {
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace quorvane
