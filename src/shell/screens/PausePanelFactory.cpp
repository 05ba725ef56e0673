#include "shell/screens/PausePanelFactory.h"

#include "shell/screens/PausePanelStandIn.h"

namespace quorvane {

namespace {
PausePanelFactory::Factory& installedFactory()
{
    static PausePanelFactory::Factory factory;
    return factory;
}
} // namespace

void PausePanelFactory::install(Factory factory)
{
    installedFactory() = std::move(factory);
}

std::shared_ptr<Node> PausePanelFactory::create(const PausePanelCallbacks& callbacks)
{
    if (const auto& factory = installedFactory()) {
        if (auto panel = factory(callbacks)) {
            return panel;
        }
    }
    return PausePanelStandIn::create(callbacks);
}

} // namespace quorvane
