#pragma once
// What the reachability monitor reports about the network: the four states a
// phone's HTTP client tells apart. Plain value type.

namespace quorvane {

enum class NetworkReachabilityStatus {
    Unknown,
    NotReachable,
    // Over the mobile network.
    ReachableViaWWAN,
    ReachableViaWiFi,
};

// True for the two reachable states.
constexpr bool isReachableStatus(NetworkReachabilityStatus status)
{
    return status == NetworkReachabilityStatus::ReachableViaWWAN
        || status == NetworkReachabilityStatus::ReachableViaWiFi;
}

} // namespace quorvane
