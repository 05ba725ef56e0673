#pragma once
// The realtime-database client: the app object, authentication, an anonymous
// sign-in and on-device persistence; later writes go through it. Recording
// stand-in: the "realtime-database" service log. Started once on a
// background thread at launch; safe to use from any thread.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/ServiceRecorder.h"

namespace quorvane {

class RealtimeDatabaseClient {
public:
    static constexpr const char* kServiceName = "realtime-database";

    explicit RealtimeDatabaseClient(std::shared_ptr<ServiceRecorder> recorder);

    // Creates the app object and initialises authentication and the database.
    void createApp(const std::string& appName);
    // Signs in without an account; the user id the service would give.
    std::string signInAnonymously();
    void setPersistenceEnabled(bool enabled);
    // Writes the value at the path.
    void setValue(const std::string& path, const nlohmann::json& value);

    std::optional<std::string> getUserId() const;

private:
    std::shared_ptr<ServiceRecorder> recorder;
    mutable std::mutex mutex;
    std::optional<std::string> userId;
};

} // namespace quorvane
