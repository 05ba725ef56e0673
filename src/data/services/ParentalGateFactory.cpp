/*
 * Returns a new gate from the installed creator; while the slot is empty it logs an error and
 * returns nullptr.
 */
#include "data/services/ParentalGateFactory.h"

#include <spdlog/spdlog.h>

namespace quorvane {

std::shared_ptr<ParentalGate> ParentalGateFactory::create()
{
    if (!slot) {
        spdlog::error("No parental gate is installed; the gated action cannot go on");
        return nullptr;
    }
    return slot();
}

} // namespace quorvane
