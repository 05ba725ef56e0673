/*
 * Keeps one entry per target address, holding that target's keyed timers and at most one per-frame
 * update timer, and runs them on each update call. Removal only marks timers. prune() erases
 * marked timers, and also entries whose target expired or that have nothing left. It runs at once
 * only outside update(), so callbacks can unschedule freely while update() walks the lists. Each
 * update() raises a serial, and timers stamped with the current serial were added during that
 * frame and wait for the next. Entries keep a creation order, so targets run in the order they
 * were first scheduled.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>

#include "platform/engine/EntriesInInsertionOrder.h"

namespace quorvane {

namespace {
// Intervals below this are every-frame timers (avoids endless catch-up loops).
constexpr double kMinimumInterval = 1e-6;
// Slack for rounding: a timer is due when elapsed is within this of nextFire, so rounding in the
// summed frame times does not push a fire a whole frame late.
constexpr double kTimeEpsilon = 1e-7;
constexpr const char* kSchedulerUpdateKey = "\x01update";
} // namespace

// An entry whose target has expired counts as absent. Queries and pause or unschedule calls ignore
// such stale entries until prune() drops them.
std::shared_ptr<Scheduler::Entry> Scheduler::findEntry(const void* target) const
{
    const auto found = entries.find(target);
    if (found == entries.end() || found->second->target.expired()) {
        return nullptr;
    }
    return found->second;
}

// Returns the live entry for the target's address, or replaces a stale one. New entries take the
// next order number. `paused` applies only on creation; an existing live entry keeps its paused
// state.
std::shared_ptr<Scheduler::Entry> Scheduler::findOrCreateEntry(const std::shared_ptr<void>& target, bool paused)
{
    // operator[] inserts an empty slot for a new address, which is filled below.
    auto& slot = entries[target.get()];
    if (slot && !slot->target.expired()) {
        return slot;
    }
    if (slot) {
        // A freed target's entry at a reused address: its timers die with it.
        for (auto& timer : slot->timers) {
            timer->removed = true;
        }
    }
    slot = std::make_shared<Entry>();
    slot->target = target;
    slot->key = target.get();
    slot->paused = paused;
    slot->order = ++nextEntryOrder;
    return slot;
}

// Ignores a null target or an empty callback. A live timer with the same key is marked and a fresh
// one appended, so elapsed time and the fire count restart. Example: interval 0.5, repeat 2 and
// delay 1 fire at 1.0, 1.5 and 2.0 seconds.
void Scheduler::schedule(const std::shared_ptr<void>& target, const std::string& key, Callback callback,
                         double interval, unsigned repeat, double delay, bool paused)
{
    if (!target || !callback) {
        return;
    }
    auto entry = findOrCreateEntry(target, paused);
    for (auto& existing : entry->timers) {
        if (existing->key == key) {
            existing->removed = true;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    // Intervals under kMinimumInterval become 0, which runTimer treats as once per frame.
    timer->interval = interval < kMinimumInterval ? 0.0 : interval;
    timer->repeat = repeat;
    // A negative delay is clamped, so the first fire is due on the first frame that runs the
    // timer.
    timer->nextFire = std::max(0.0, delay);
    // Carries the running frame's serial, so update() skips it for the rest of that frame. Outside
    // update() it is 0, which never matches because the serial is raised before use.
    timer->createdInUpdate = updating ? updateSerial : 0;
    entry->timers.push_back(std::move(timer));
}

// Replaces the target's single per-frame timer; the old one is only marked. The priority is stored
// on the entry and used when updaters are sorted on the next frame.
void Scheduler::scheduleUpdate(const std::shared_ptr<void>& target, Callback callback, int priority, bool paused)
{
    if (!target || !callback) {
        return;
    }
    auto entry = findOrCreateEntry(target, paused);
    if (entry->updateTimer) {
        entry->updateTimer->removed = true;
    }
    auto timer = std::make_shared<Timer>();
    timer->key = kSchedulerUpdateKey;
    timer->callback = std::move(callback);
    timer->repeat = kRepeatForever;
    timer->createdInUpdate = updating ? updateSerial : 0;
    entry->updateTimer = std::move(timer);
    entry->updatePriority = priority;
}

// Marks every timer with the key. Pruning waits while update() runs, because erasing would change
// the vectors it is walking.
void Scheduler::unschedule(const void* target, const std::string& key)
{
    if (auto entry = findEntry(target)) {
        for (auto& timer : entry->timers) {
            if (timer->key == key) {
                timer->removed = true;
            }
        }
        if (!updating) {
            prune();
        }
    }
}

void Scheduler::unscheduleUpdate(const void* target)
{
    if (auto entry = findEntry(target); entry && entry->updateTimer) {
        entry->updateTimer->removed = true;
        if (!updating) {
            prune();
        }
    }
}

// Uses the raw map lookup rather than findEntry(), so this also marks the timers of an expired
// target's stale entry.
void Scheduler::unscheduleAllForTarget(const void* target)
{
    const auto found = entries.find(target);
    if (found == entries.end()) {
        return;
    }
    for (auto& timer : found->second->timers) {
        timer->removed = true;
    }
    if (found->second->updateTimer) {
        found->second->updateTimer->removed = true;
    }
    if (!updating) {
        prune();
    }
}

// Inside update() the entries stay until the prune at the end of that frame; their marked timers
// are skipped meanwhile.
void Scheduler::unscheduleAll()
{
    for (auto& [key, entry] : entries) {
        for (auto& timer : entry->timers) {
            timer->removed = true;
        }
        if (entry->updateTimer) {
            entry->updateTimer->removed = true;
        }
    }
    if (!updating) {
        entries.clear();
    }
}

// Marked timers that are not yet pruned count as unscheduled.
bool Scheduler::isScheduled(const void* target, const std::string& key) const
{
    if (auto entry = findEntry(target)) {
        return std::any_of(entry->timers.begin(), entry->timers.end(),
                           [&key](const auto& timer) { return !timer->removed && timer->key == key; });
    }
    return false;
}

// Counts keyed timers only; the per-frame update timer is not included.
std::size_t Scheduler::getTimerCount(const void* target) const
{
    if (auto entry = findEntry(target)) {
        return static_cast<std::size_t>(std::count_if(entry->timers.begin(), entry->timers.end(),
                                                      [](const auto& timer) { return !timer->removed; }));
    }
    return 0;
}

// Only sets a flag. update() skips paused entries, so elapsed stops growing and a resumed timer
// goes on from where it stopped.
void Scheduler::pauseTarget(const void* target)
{
    if (auto entry = findEntry(target)) {
        entry->paused = true;
    }
}

void Scheduler::resumeTarget(const void* target)
{
    if (auto entry = findEntry(target)) {
        entry->paused = false;
    }
}

bool Scheduler::isTargetPaused(const void* target) const
{
    auto entry = findEntry(target);
    return entry && entry->paused;
}

// Runs one frame in two passes over a snapshot of the entries in creation order: per-frame updates
// sorted by priority, then keyed timers.
void Scheduler::update(double dt)
{
    updating = true;
    ++updateSerial;

    // The copied vector keeps these entries alive while callbacks add or remove targets; entries
    // created during the frame wait for the next one.
    const std::vector<std::shared_ptr<Entry>> ordered = entriesInInsertionOrder(entries);

    std::vector<std::shared_ptr<Entry>> updaters;
    for (auto& entry : ordered) {
        if (entry->updateTimer) {
            updaters.push_back(entry);
        }
    }
    // stable_sort keeps creation order among equal priorities.
    std::stable_sort(updaters.begin(), updaters.end(),
                     [](const auto& lhs, const auto& rhs) { return lhs->updatePriority < rhs->updatePriority; });
    for (auto& entry : updaters) {
        // Holding the lock keeps the target alive through its callback.
        const auto keepAlive = entry->target.lock();
        auto timer = entry->updateTimer;
        if (!keepAlive || entry->paused || !timer || timer->removed || timer->createdInUpdate == updateSerial) {
            continue;
        }
        timer->callback(dt);
    }

    for (auto& entry : ordered) {
        const auto keepAlive = entry->target.lock();
        if (!keepAlive) {
            continue;
        }
        // Timers added by callbacks are appended; they are skipped this frame.
        for (std::size_t i = 0; i < entry->timers.size(); ++i) {
            // Checked before each timer, so a callback that pauses its own target stops that
            // target's remaining timers this frame.
            if (entry->paused) {
                break;
            }
            // A copied pointer: a callback that appends timers may reallocate the vector, but this
            // timer stays valid.
            auto timer = entry->timers[i];
            if (timer->removed || timer->createdInUpdate == updateSerial) {
                continue;
            }
            runTimer(*timer, dt);
        }
    }

    updating = false;
    // Now erases everything marked during the frame.
    prune();
}

// Adds dt to the timer's clock, then fires once for each due interval, so a long frame catches up.
// Example: interval 0.5, delay 0, dt 1.2 fires at 0, 0.5 and 1.0; the first call receives 0 and
// the others 0.5.
void Scheduler::runTimer(Timer& timer, double dt)
{
    timer.elapsed += dt;
    while (!timer.removed && timer.elapsed + kTimeEpsilon >= timer.nextFire) {
        ++timer.fired;
        // repeat counts fires after the first, so the timer ends after repeat + 1 calls.
        const bool last = timer.repeat != kRepeatForever && timer.fired > timer.repeat;
        const double sincePrevious = timer.interval > 0.0 ? timer.nextFire - timer.previousFire : dt;
        timer.previousFire = timer.nextFire;
        if (last) {
            // Marked before the callback, so isScheduled() already reports it gone inside the
            // callback.
            timer.removed = true;
        }
        // The callback may unschedule or replace this timer; keep the callable alive.
        const Callback callback = timer.callback;
        callback(sincePrevious);
        if (last || timer.interval <= 0.0) {
            // After a last fire the timer is removed anyway. For a zero interval, nextFire moves
            // just past elapsed, so it is due again on the next frame.
            timer.nextFire = timer.elapsed;
            if (timer.interval <= 0.0) {
                // Every-frame timers fire once a frame, never catching up.
                timer.nextFire = timer.elapsed + kTimeEpsilon * 2.0;
            }
            break;
        }
        // Advances from the scheduled time, not from elapsed, so fire times stay on the interval
        // grid.
        timer.nextFire += timer.interval;
    }
}

// Erases marked timers and clears a marked update timer. Drops entries whose target expired or
// that have nothing left; a paused target with nothing scheduled loses its entry and so its paused
// flag.
void Scheduler::prune()
{
    for (auto it = entries.begin(); it != entries.end();) {
        Entry& entry = *it->second;
        std::erase_if(entry.timers, [](const auto& timer) { return timer->removed; });
        if (entry.updateTimer && entry.updateTimer->removed) {
            entry.updateTimer.reset();
        }
        if (entry.target.expired() || (entry.timers.empty() && !entry.updateTimer)) {
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace quorvane
