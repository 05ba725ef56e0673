#pragma once
// The HTTP client's reachability monitor: once started it looks at the
// network through its probe every few seconds, on the main queue, and calls
// the status block whenever the status changes (the first look always
// reports). One shared instance for the process; tests reset it and give it
// a probe of their own. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/services/NetworkReachabilityStatus.h"
#include "platform/services/ReachabilityProbe.h"

namespace quorvane {

class NetworkReachabilityManager : public std::enable_shared_from_this<NetworkReachabilityManager> {
public:
    using StatusBlock = std::function<void(NetworkReachabilityStatus)>;

    // Seconds between two looks at the network.
    static constexpr double kPollSeconds = 2.0;

    static NetworkReachabilityManager& sharedManager();
    // Stops the shared monitor and forgets it (tests).
    static void resetSharedManagerForTesting();

    explicit NetworkReachabilityManager(std::unique_ptr<ReachabilityProbe> probe);

    void setReachabilityStatusChangeBlock(StatusBlock block) { statusBlock = std::move(block); }
    // The first look runs as a main-queue job, then one every kPollSeconds.
    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const { return monitoring; }
    NetworkReachabilityStatus getNetworkReachabilityStatus() const { return status; }
    bool isReachable() const { return isReachableStatus(status); }

    // Replaces the probe (tests).
    void setProbe(std::unique_ptr<ReachabilityProbe> newProbe) { probe = std::move(newProbe); }
    // Looks at the network now and reports a change.
    void checkNow();

private:
    void schedule(double seconds);

    std::unique_ptr<ReachabilityProbe> probe;
    StatusBlock statusBlock;
    NetworkReachabilityStatus status = NetworkReachabilityStatus::Unknown;
    bool reported = false;
    bool monitoring = false;
    // Jobs of an earlier start see a different generation and stop.
    std::uint64_t generation = 0;
};

} // namespace quorvane
