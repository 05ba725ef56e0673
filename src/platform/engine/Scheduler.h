#pragma once
// Timers and per-frame updates of targets (nodes, mostly), run by the
// director once a frame while it is not paused. Owned by the director.
//
// A timer is known by its target and a key; scheduling the same key again
// replaces the timer, so its phase restarts. Targets are held weakly: a
// freed target's timers are dropped. Timers scheduled during a frame start
// counting from that frame's time and are first due on a later frame.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvane {

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();
    // Called with the time since the previous call (the interval, or dt for per-frame updates).
    using Callback = std::function<void(double dt)>;

    // Calls `callback` first after `delay` seconds, then every `interval`
    // seconds, `repeat` more times (kRepeatForever: until unscheduled). An
    // interval of 0 means every frame.
    void schedule(const std::shared_ptr<void>& target, const std::string& key, Callback callback, double interval,
                  unsigned repeat, double delay, bool paused);
    // A per-frame call, before the timers; lower priority runs first.
    void scheduleUpdate(const std::shared_ptr<void>& target, Callback callback, int priority, bool paused);
    void unschedule(const void* target, const std::string& key);
    void unscheduleUpdate(const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    bool isScheduled(const void* target, const std::string& key) const;
    std::size_t getTimerCount(const void* target) const;

    // A paused target's timers keep their state and do not advance.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // One frame: per-frame updates by priority, then timers in scheduling order.
    void update(double dt);

private:
    struct Timer {
        std::string key;
        Callback callback;
        double interval = 0.0;
        unsigned repeat = 0;
        double elapsed = 0.0;
        double nextFire = 0.0;
        double previousFire = 0.0;
        unsigned fired = 0;
        bool removed = false;
        std::uint64_t createdInUpdate = 0;
    };
    struct Entry {
        std::weak_ptr<void> target;
        const void* key = nullptr;
        bool paused = false;
        std::vector<std::shared_ptr<Timer>> timers;
        std::shared_ptr<Timer> updateTimer;
        int updatePriority = 0;
        std::uint64_t order = 0;
    };

    std::shared_ptr<Entry> findEntry(const void* target) const;
    std::shared_ptr<Entry> findOrCreateEntry(const std::shared_ptr<void>& target, bool paused);
    void runTimer(Timer& timer, double dt);
    void prune();

    std::unordered_map<const void*, std::shared_ptr<Entry>> entries;
    std::uint64_t nextEntryOrder = 0;
    std::uint64_t updateSerial = 0;
    bool updating = false;
};

} // namespace quorvane
