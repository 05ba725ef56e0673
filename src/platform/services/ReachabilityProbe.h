#pragma once
// One look at the machine's network: the reachability monitor asks its
// probe now and then and reports changes. The game uses the interface probe;
// tests give the monitor a probe whose answer they set.
#include "platform/services/NetworkReachabilityStatus.h"

namespace quorvane {

class ReachabilityProbe {
public:
    virtual ~ReachabilityProbe() = default;
    virtual NetworkReachabilityStatus currentStatus() = 0;
};

} // namespace quorvane
