#include "shell/screens/PausePanelFactory.h"

#include "shell/screens/PausePanelStandIn.h"

namespace quorvane {

void PausePanelFactory::install(Factory factory)
{
    slot.install(std::move(factory));
}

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
