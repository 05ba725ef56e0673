#pragma once
// Makes new parental gates for the lower folders (the remote settings' default
// gate, the base layer's rate-us dialog). The parents' folder installs its
// builder in the slot at start-up; until then no gate can be made.
#include <functional>
#include <memory>

#include "data/services/ParentalGate.h"
#include "platform/foundation/ServiceSlot.h"

namespace quorvane {

class ParentalGateFactory {
public:
    using Creator = std::function<std::shared_ptr<ParentalGate>()>;

    // Installing an empty creator uninstalls the gate (tests).
    static inline ServiceSlot<Creator> slot;

    // A new gate, not yet set up; nullptr, and an error line, while none is
    // installed: the gated action cannot go on.
    static std::shared_ptr<ParentalGate> create();
};

} // namespace quorvane
