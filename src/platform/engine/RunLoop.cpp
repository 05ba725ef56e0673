/*
 * Delayed calls on the main queue. Each call is stored in a map under a fresh id, and the main
 * queue later fires that id. Cancelling only erases map entries, so a queued firing that finds no
 * entry does nothing. A call with a target runs only while the target still lives.
 */
#include "platform/engine/RunLoop.h"

#include "platform/foundation/MainQueue.h"

namespace quorvane {

RunLoop& RunLoop::getSharedInstance()
{
    static RunLoop loop;
    return loop;
}

bool RunLoop::sameOwner(const std::weak_ptr<void>& lhs, const std::weak_ptr<void>& rhs)
{
    // Neither orders before the other by owner, so both share a control block. The pointed-to
    // object need not be alive for this test.
    return !lhs.owner_before(rhs) && !rhs.owner_before(lhs);
}

RunLoop::CallId RunLoop::performSelectorAfterDelay(const std::weak_ptr<void>& target, std::function<void()> call,
                                                   double seconds)
{
    return enqueue(PendingCall{target, true, std::move(call)}, seconds);
}

RunLoop::CallId RunLoop::performAfterDelay(std::function<void()> call, double seconds)
{
    return enqueue(PendingCall{{}, false, std::move(call)}, seconds);
}

RunLoop::CallId RunLoop::enqueue(PendingCall pendingCall, double seconds)
{
    if (!pendingCall.call) {
        // An empty function is not queued and yields id 0.
        return 0;
    }
    const CallId id = ++nextId;
    pending.emplace(id, std::move(pendingCall));
    // A negative delay is clamped to zero, so the call runs on a later main-queue turn.
    MainQueue::getSharedInstance().asyncAfter(seconds < 0.0 ? 0.0 : seconds, [id] { getSharedInstance().fire(id); });
    return id;
}

void RunLoop::fire(CallId id)
{
    const auto found = pending.find(id);
    if (found == pending.end()) {
        return;
    }
    // The call is moved out and erased before it runs, so a call that cancels or enqueues more
    // work changes the map safely and is no longer counted as pending.
    PendingCall call = std::move(found->second);
    pending.erase(found);
    if (call.hasTarget) {
        // Hold the target for the duration of the call.
        const auto target = call.target.lock();
        if (!target) {
            return;
        }
        call.call();
        return;
    }
    call.call();
}

void RunLoop::cancelPreviousPerformRequests(const std::weak_ptr<void>& target)
{
    std::erase_if(pending, [&target](const auto& item) {
        return item.second.hasTarget && sameOwner(item.second.target, target);
    });
}

void RunLoop::cancel(CallId id)
{
    pending.erase(id);
}

void RunLoop::cancelAll()
{
    pending.clear();
}

std::size_t RunLoop::getPendingCount(const std::weak_ptr<void>& target) const
{
    std::size_t count = 0;
    for (const auto& [id, call] : pending) {
        if (call.hasTarget && sameOwner(call.target, target)) {
            ++count;
        }
    }
    return count;
}

} // namespace quorvane
