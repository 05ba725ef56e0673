/*
 * Opens tag-manager containers from the single shared manager. Each opening gets a recorder of its
 * own for the "tag-manager" log and records the call, even when a test maker is installed. A
 * file-backed container is chosen when a source is set or a saved copy exists; otherwise the
 * container is an offline one.
 */
#include "platform/services/TagManager.h"

#include <filesystem>

#include "platform/services/FileTagContainer.h"
#include "platform/services/OfflineTagContainer.h"

namespace quorvane {

TagManager& TagManager::getInstance()
{
    static TagManager manager;
    return manager;
}

void TagManager::setLogLevel(int level)
{
    logLevel = level;
}

std::shared_ptr<TagContainer> TagManager::openContainer(const std::string& containerId, TagContainerReceiver* receiver)
{
    auto recorder = std::make_shared<ServiceRecorder>(kServiceName);
    recorder->record("openContainer", {{"containerId", containerId}});
    if (containerMaker) {
        return containerMaker(containerId, receiver);
    }
    std::error_code error;
    // With the error_code overload, a failed existence check counts as no saved copy instead of
    // throwing.
    if (settingsSource || std::filesystem::exists(FileTagContainer::savedCopyPath(), error)) {
        return std::make_shared<FileTagContainer>(containerId, receiver, settingsSource, std::move(recorder));
    }
    return std::make_shared<OfflineTagContainer>(containerId, receiver, std::move(recorder));
}

} // namespace quorvane
