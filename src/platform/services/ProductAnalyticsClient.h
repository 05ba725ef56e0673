#pragma once
// The product-analytics client: named events with text properties and
// user-profile updates. Recording stand-in: the "product-analytics" service
// log. Main thread; the analytics pipeline owns it.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/ServiceRecorder.h"

namespace quorvane {

class ProductAnalyticsClient {
public:
    static constexpr const char* kServiceName = "product-analytics";

    explicit ProductAnalyticsClient(std::shared_ptr<ServiceRecorder> recorder);

    void initialize(const std::string& projectToken);
    void track(const std::string& eventName, const std::map<std::string, std::string>& properties = {});
    // Sets the profile's properties (values of any JSON kind).
    void updateProfile(const nlohmann::json& properties);

private:
    std::shared_ptr<ServiceRecorder> recorder;
};

} // namespace quorvane
