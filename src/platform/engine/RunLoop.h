#pragma once
// Delayed calls on the main run loop, on top of the main queue: they keep
// running while the director is paused, hold their targets weakly (a call
// whose target is gone is skipped) and can be cancelled by target, as
// screens do when they leave ("cancel previous perform requests").
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace quorvane {

class RunLoop {
public:
    using CallId = std::uint64_t;

    static RunLoop& getSharedInstance();

    // Calls `call` after `seconds` (through MainQueue::asyncAfter) unless the
    // target is gone or the call was cancelled by then.
    CallId performSelectorAfterDelay(const std::weak_ptr<void>& target, std::function<void()> call, double seconds);
    // A delayed call without a target (cancel it by its id).
    CallId performAfterDelay(std::function<void()> call, double seconds);
    // Cancels every pending call of the target.
    void cancelPreviousPerformRequests(const std::weak_ptr<void>& target);
    void cancel(CallId id);
    // Drops every pending call (tests, shutdown).
    void cancelAll();
    std::size_t getPendingCount() const { return pending.size(); }
    std::size_t getPendingCount(const std::weak_ptr<void>& target) const;

private:
    struct PendingCall {
        std::weak_ptr<void> target;
        bool hasTarget = false;
        std::function<void()> call;
    };

    CallId enqueue(PendingCall pendingCall, double seconds);
    void fire(CallId id);
    static bool sameOwner(const std::weak_ptr<void>& lhs, const std::weak_ptr<void>& rhs);

    std::map<CallId, PendingCall> pending;
    CallId nextId = 0;
};

} // namespace quorvane
