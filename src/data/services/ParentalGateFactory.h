#pragma once
// Makes new parental gates for the lower folders (the remote settings' default
// gate, the base layer's rate-us dialog). The parents' folder installs its
// builder here at start-up; until then no gate can be made.
#include <functional>
#include <memory>

#include "data/services/ParentalGate.h"

namespace quorvane {

class ParentalGateFactory {
public:
    using Creator = std::function<std::shared_ptr<ParentalGate>()>;

    // An empty creator uninstalls the gate.
    static void install(Creator creator);
    static bool isInstalled();
    // A new gate, not yet set up; nullptr when none is installed.
    static std::shared_ptr<ParentalGate> create();
};

} // namespace quorvane
