/*
 * Connects two ends inside one process. Each send or match call is wrapped in a closure and queued
 * on the main queue, which later calls the target end's delegate.
 */
#include "board/LoopbackTransport.h"

#include "board/MultiPlayerDelegate.h"
#include "platform/foundation/MainQueue.h"

namespace quorvane {

namespace {
// Queues a call of the end's delegate, if the end and the delegate are still there then.
template <class Call>
void queueFor(const std::weak_ptr<LoopbackTransport>& end, Call call)
{
    // Only the weak pointer is captured, so a queued call does not keep an end alive, and it does
    // not run once the end or its delegate is gone.
    MainQueue::getSharedInstance().async([end, call] {
        if (const auto transport = end.lock()) {
            if (const auto delegate = transport->getDelegate()) {
                call(*delegate);
            }
        }
    });
}
} // namespace

std::pair<std::shared_ptr<LoopbackTransport>, std::shared_ptr<LoopbackTransport>> LoopbackTransport::createPair()
{
    auto first = std::make_shared<LoopbackTransport>();
    auto second = std::make_shared<LoopbackTransport>();
    // The ends point to each other weakly; shared pointers here would form a cycle and keep both
    // ends alive.
    first->peer = second;
    second->peer = first;
    first->playerId = FirstPlayerId;
    second->playerId = SecondPlayerId;
    return {first, second};
}

void LoopbackTransport::sendData(const std::vector<std::uint8_t>& data)
{
    // Counted even when the peer is already gone and the message is dropped.
    ++sentCount;
    queueFor(peer, [data, sender = playerId](MultiPlayerDelegate& delegate) { delegate.didReceiveData(data, sender); });
}

void LoopbackTransport::startMatch()
{
    queueFor(weak_from_this(), [](MultiPlayerDelegate& delegate) { delegate.matchStarted(); });
    queueFor(peer, [](MultiPlayerDelegate& delegate) { delegate.matchStarted(); });
}

void LoopbackTransport::endMatch()
{
    queueFor(weak_from_this(), [](MultiPlayerDelegate& delegate) { delegate.matchEnded(); });
}

void LoopbackTransport::failMatch()
{
    queueFor(weak_from_this(), [](MultiPlayerDelegate& delegate) { delegate.matchFailed(); });
}

} // namespace quorvane
