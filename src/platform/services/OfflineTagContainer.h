#pragma once
// A container when no tag-manager service can be reached: each refresh
// answers at once, on the calling thread, as the service does offline on a
// first launch (no saved copy: failure code 0; then the network: a non-zero
// failure). It holds no values, so the remote settings keep their defaults.
#include <memory>

#include "platform/services/ServiceRecorder.h"
#include "platform/services/TagContainer.h"
#include "platform/services/TagContainerReceiver.h"

namespace quorvane {

class OfflineTagContainer : public TagContainer {
public:
    OfflineTagContainer(std::string containerId, TagContainerReceiver* receiver,
                        std::shared_ptr<ServiceRecorder> recorder);

    void refresh() override;
    bool has(const std::string&) const override { return false; }
    bool booleanForKey(const std::string&) const override { return false; }
    double doubleForKey(const std::string&) const override { return 0.0; }
    std::string stringForKey(const std::string&) const override { return {}; }
    std::int64_t int64ForKey(const std::string&) const override { return 0; }
    std::string description() const override;

private:
    TagContainerReceiver* receiver;
    std::shared_ptr<ServiceRecorder> recorder;
};

} // namespace quorvane
