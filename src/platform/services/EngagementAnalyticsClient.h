#pragma once
// The engagement-analytics client: named events with text properties,
// user-profile updates and the push token. Recording stand-in: the
// "engagement-analytics" service log. Main thread; the analytics pipeline
// owns it.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/ServiceRecorder.h"

namespace quorvane {

class EngagementAnalyticsClient {
public:
    static constexpr const char* kServiceName = "engagement-analytics";

    explicit EngagementAnalyticsClient(std::shared_ptr<ServiceRecorder> recorder);

    void initialize(const std::string& accountId, const std::string& accountToken);
    void track(const std::string& eventName, const std::map<std::string, std::string>& properties = {});
    void updateProfile(const nlohmann::json& properties);
    // The token in upper-case hexadecimal.
    void setPushToken(const std::string& hexToken);

private:
    std::shared_ptr<ServiceRecorder> recorder;
};

} // namespace quorvane
