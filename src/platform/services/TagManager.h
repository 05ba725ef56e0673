#pragma once
// The tag-manager client: its log level and the opening of containers. On
// this platform there is no tag-manager service to reach: containers are
// offline ones (OfflineTagContainer) unless a test installs a maker of its
// own. Opening and refreshing are recorded in the "tag-manager" service log.
// One shared instance; main thread.
#include <functional>
#include <memory>
#include <string>

#include "platform/services/ServiceRecorder.h"

namespace quorvane {

class TagContainer;
class TagContainerReceiver;

class TagManager {
public:
    static constexpr const char* kServiceName = "tag-manager";
    // The service's log levels; 3 keeps warnings and errors.
    static constexpr int kLogLevelWarning = 3;

    using ContainerMaker =
        std::function<std::shared_ptr<TagContainer>(const std::string& containerId, TagContainerReceiver* receiver)>;

    static TagManager& getInstance();

    void setLogLevel(int level);
    int getLogLevel() const { return logLevel; }
    // Opens the container; the receiver must outlive it.
    std::shared_ptr<TagContainer> openContainer(const std::string& containerId, TagContainerReceiver* receiver);

    // Replaces the container maker; an empty one restores the offline maker (tests).
    void setContainerMaker(ContainerMaker maker) { containerMaker = std::move(maker); }

private:
    TagManager() = default;

    ContainerMaker containerMaker;
    int logLevel = 0;
};

} // namespace quorvane
