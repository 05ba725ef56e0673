#include "shell/startup/FullDiskAlert.h"

#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/DiskSpace.h"
#include "platform/foundation/MainQueue.h"

namespace quorvane {

void FullDiskAlert::install()
{
    // A report may come from any thread that writes; alerts are main-thread work.
    DiskSpace::setFullDiskListener([](const std::filesystem::path&) {
        MainQueue::getSharedInstance().async([] {
            AlertCenter::defaultCenter().showAlert({kTitle, kMessage, {kButton}});
        });
    });
}

} // namespace quorvane
