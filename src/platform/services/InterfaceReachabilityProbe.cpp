/*
 * Turns the machine's interface list into a reachability status. usableInterfaces reads the list
 * with getifaddrs and keeps each IPv4 or IPv6 entry that is up and running; statusFor then
 * classifies the kept entries. getifaddrs gives one entry per address, so an interface may appear
 * more than once, which does not change the result.
 */
#include "platform/services/InterfaceReachabilityProbe.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <spdlog/spdlog.h>

namespace quorvane {

NetworkReachabilityStatus InterfaceReachabilityProbe::currentStatus()
{
    return statusFor(usableInterfaces());
}

NetworkReachabilityStatus InterfaceReachabilityProbe::statusFor(const std::vector<Interface>& interfaces)
{
    bool mobile = false;
    for (const Interface& interface : interfaces) {
        if (interface.loopback) {
            continue;
        }
        // The first non-loopback name without the mobile prefix decides Wi-Fi at once; e.g.
        // {loopback lo, wwan0, eth0} gives Wi-Fi, {lo, wwan0} gives WWAN, and {lo} or an empty
        // list gives NotReachable.
        if (interface.name.rfind(kMobileInterfacePrefix, 0) != 0) {
            return NetworkReachabilityStatus::ReachableViaWiFi;
        }
        mobile = true;
    }
    return mobile ? NetworkReachabilityStatus::ReachableViaWWAN : NetworkReachabilityStatus::NotReachable;
}

std::vector<InterfaceReachabilityProbe::Interface> InterfaceReachabilityProbe::usableInterfaces()
{
    std::vector<Interface> result;
    ifaddrs* list = nullptr;
    // An unreadable list yields an empty vector, which statusFor reports as NotReachable.
    if (getifaddrs(&list) != 0) {
        spdlog::warn("Reachability: the network interfaces cannot be read");
        return result;
    }
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_name == nullptr) {
            continue;
        }
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) {
            continue;
        }
        const unsigned flags = entry->ifa_flags;
        if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0) {
            continue;
        }
        result.push_back({entry->ifa_name, (flags & IFF_LOOPBACK) != 0});
    }
    // The names were already copied into the result's strings, so the list can be freed here.
    freeifaddrs(list);
    return result;
}

} // namespace quorvane
