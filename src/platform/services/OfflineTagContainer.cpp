/*
 * Answers each refresh synchronously, after logging it as an offline refresh, with the sequence of
 * an offline first launch: a saved-copy refresh begins and fails with the no-saved-container code,
 * then a network refresh begins and fails with the network code. With no receiver only the log
 * line is written.
 */
#include "platform/services/OfflineTagContainer.h"

namespace quorvane {

OfflineTagContainer::OfflineTagContainer(std::string containerId, TagContainerReceiver* containerReceiver,
                                         std::shared_ptr<ServiceRecorder> serviceRecorder)
    : TagContainer(std::move(containerId)), receiver(containerReceiver), recorder(std::move(serviceRecorder))
{}

void OfflineTagContainer::refresh()
{
    recorder->record("refresh", {{"containerId", getContainerId()}, {"result", "offline"}});
    if (!receiver) {
        return;
    }
    using Type = TagContainerReceiver::RefreshType;
    receiver->containerRefreshBegan(*this, Type::Saved);
    receiver->containerRefreshFailed(*this, TagContainerReceiver::kNoSavedContainerFailure, Type::Saved);
    receiver->containerRefreshBegan(*this, Type::Network);
    receiver->containerRefreshFailed(*this, TagContainerReceiver::kNetworkFailure, Type::Network);
}

std::string OfflineTagContainer::description() const
{
    return "offline container " + getContainerId();
}

} // namespace quorvane
