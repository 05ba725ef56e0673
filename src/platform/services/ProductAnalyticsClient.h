#pragma once
// The product-analytics client: named events with text properties, the
// user id, user properties and one identify operation at a time (append a
// value to a property, or set a property). Recording stand-in: each call is
// one line of the "product-analytics" service log. One shared client, made
// on first use and again when the documents folder changes; main thread.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/ServiceRecorder.h"

namespace quorvane {

class ProductAnalyticsClient {
public:
    static constexpr const char* kServiceName = "product-analytics";

    // One change of a user property, built fresh for each identify call.
    struct Identify {
        enum class Kind { Append, Set };
        Kind kind = Kind::Set;
        std::string property;
        nlohmann::json value; // a text or a list of texts

        static Identify append(std::string property, nlohmann::json value);
        static Identify set(std::string property, nlohmann::json value);
    };

    static ProductAnalyticsClient& sharedClient();
    // Forgets the shared client (tests).
    static void resetSharedClientForTesting();

    explicit ProductAnalyticsClient(std::shared_ptr<ServiceRecorder> recorder);

    void initializeApiKey(const std::string& apiKey);
    void logEvent(const std::string& eventName);
    void logEvent(const std::string& eventName, const std::map<std::string, std::string>& properties);
    void setUserId(const std::string& userId);
    void setUserProperties(const nlohmann::json& properties);
    void identify(const Identify& operation);

private:
    std::shared_ptr<ServiceRecorder> recorder;
};

} // namespace quorvane
