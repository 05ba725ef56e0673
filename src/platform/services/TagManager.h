#pragma once
// The tag-manager client: its log level and the opening of containers. On
// this platform the service is a JSON file or address given at start-up
// (FileTagContainer, which also reads the copy saved by an earlier launch);
// with neither a source nor a saved copy, containers are offline ones
// (OfflineTagContainer). Tests may install a maker of their own. Opening and refreshing are recorded in the "tag-manager" service log.
// One shared instance; main thread.
#include <functional>
#include <memory>
#include <optional>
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

    // Where the values come from: a file or an http(s) address; none for no source.
    void setSettingsSource(std::optional<std::string> source) { settingsSource = std::move(source); }
    const std::optional<std::string>& getSettingsSource() const { return settingsSource; }

    // Replaces the container maker; an empty one restores the offline maker (tests).
    void setContainerMaker(ContainerMaker maker) { containerMaker = std::move(maker); }

private:
    TagManager() = default;

    ContainerMaker containerMaker;
    std::optional<std::string> settingsSource;
    int logLevel = 0;
};

} // namespace quorvane
