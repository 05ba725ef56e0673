#pragma once
// Reads reachability from the machine's network interfaces, as a phone reads
// it from its routes: reachable when an interface other than loopback is up,
// running and has an address. Mobile-broadband interfaces ("wwan*") count as
// the mobile network, every other one (wired or wireless) as Wi-Fi.
#include <string>
#include <vector>

#include "platform/services/ReachabilityProbe.h"

namespace quorvane {

class InterfaceReachabilityProbe : public ReachabilityProbe {
public:
    static constexpr const char* kMobileInterfacePrefix = "wwan";

    // One interface that is up, running and has an address.
    struct Interface {
        std::string name;
        bool loopback = false;
    };

    NetworkReachabilityStatus currentStatus() override;

    // The status the interfaces give (the rule above).
    static NetworkReachabilityStatus statusFor(const std::vector<Interface>& interfaces);

private:
    static std::vector<Interface> usableInterfaces();
};

} // namespace quorvane
