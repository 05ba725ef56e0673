#include "data/services/ParentalGateFactory.h"

#include <spdlog/spdlog.h>

namespace quorvane {

namespace {
ParentalGateFactory::Creator& installedCreator()
{
    static ParentalGateFactory::Creator creator;
    return creator;
}
} // namespace

void ParentalGateFactory::install(Creator creator)
{
    installedCreator() = std::move(creator);
}

bool ParentalGateFactory::isInstalled()
{
    return static_cast<bool>(installedCreator());
}

std::shared_ptr<ParentalGate> ParentalGateFactory::create()
{
    if (!installedCreator()) {
        spdlog::error("No parental gate is installed; the gated action cannot go on");
        return nullptr;
    }
    return installedCreator()();
}

} // namespace quorvane
