/*
 * Keeps one process-wide monitor and polls its probe with self-rescheduling main-queue jobs. Each
 * job checks the network and schedules the next one kPollSeconds later, but only while the manager
 * still exists, is monitoring and has the generation the job was scheduled under. Stopping or
 * restarting therefore ends a pending chain without cancelling its queued job.
 */
#include "platform/services/NetworkReachabilityManager.h"

#include "platform/foundation/MainQueue.h"
#include "platform/services/InterfaceReachabilityProbe.h"

namespace quorvane {

namespace {
std::shared_ptr<NetworkReachabilityManager>& sharedReachabilityManager()
{
    static std::shared_ptr<NetworkReachabilityManager> manager;
    return manager;
}
} // namespace

NetworkReachabilityManager& NetworkReachabilityManager::sharedManager()
{
    auto& manager = sharedReachabilityManager();
    if (!manager) {
        // It must be owned by a shared_ptr: schedule uses weak_from_this, which is empty
        // otherwise, and every job would then return without checking.
        manager = std::make_shared<NetworkReachabilityManager>(std::make_unique<InterfaceReachabilityProbe>());
    }
    return *manager;
}

void NetworkReachabilityManager::resetSharedManagerForTesting()
{
    if (auto& manager = sharedReachabilityManager()) {
        manager->stopMonitoring();
        manager.reset();
    }
}

NetworkReachabilityManager::NetworkReachabilityManager(std::unique_ptr<ReachabilityProbe> reachabilityProbe)
    : probe(std::move(reachabilityProbe))
{}

void NetworkReachabilityManager::startMonitoring()
{
    // Bumps the generation so jobs of an earlier start stop, and a restart never runs two polling
    // chains.
    stopMonitoring();
    monitoring = true;
    schedule(0.0);
}

void NetworkReachabilityManager::stopMonitoring()
{
    monitoring = false;
    ++generation;
}

void NetworkReachabilityManager::checkNow()
{
    const NetworkReachabilityStatus now = probe ? probe->currentStatus() : NetworkReachabilityStatus::Unknown;
    // reported makes the first check report even when the status is still Unknown, as it is with
    // no probe; after that only changes reach the block.
    if (reported && now == status) {
        return;
    }
    status = now;
    reported = true;
    if (statusBlock) {
        statusBlock(status);
    }
}

void NetworkReachabilityManager::schedule(double seconds)
{
    std::weak_ptr<NetworkReachabilityManager> weak = weak_from_this();
    const std::uint64_t scheduledGeneration = generation;
    MainQueue::getSharedInstance().asyncAfter(seconds, [weak, scheduledGeneration] {
        auto self = weak.lock();
        if (!self || !self->monitoring || self->generation != scheduledGeneration) {
            return;
        }
        self->checkNow();
        self->schedule(kPollSeconds);
    });
}

} // namespace quorvane
