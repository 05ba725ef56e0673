#include "shell/screens/PausePanelFactory.h"

#include "shell/screens/PausePanelStandIn.h"

namespace quorvane {

std::shared_ptr<Node> PausePanelFactory::create(const PausePanelCallbacks& callbacks)
{
    if (slot) {
        if (auto panel = slot(callbacks)) {
            return panel;
        }
    }
    return PausePanelStandIn::create(callbacks);
}

} // namespace quorvane
