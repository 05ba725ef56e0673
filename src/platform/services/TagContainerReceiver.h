#pragma once
// Told by a tag-manager container how its refreshes go. The refresh type
// says where the values came from: the copy saved on the device or the
// network. Notices may arrive on any thread.
#include <cstdint>
#include <string>

namespace quorvane {

class TagContainer;

class TagContainerReceiver {
public:
    enum class RefreshType { Saved = 0, Network = 1 };
    // The container service's failure code for "no copy saved on the device".
    static constexpr int kNoSavedContainerFailure = 0;
    // Any failure of a network refresh (never 0).
    static constexpr int kNetworkFailure = 1;

    virtual ~TagContainerReceiver() = default;
    virtual void containerRefreshBegan(TagContainer& container, RefreshType type) = 0;
    virtual void containerRefreshSucceeded(TagContainer& container, RefreshType type) = 0;
    virtual void containerRefreshFailed(TagContainer& container, int failureCode, RefreshType type) = 0;
};

} // namespace quorvane
