#pragma once
// One weekly progress-report e-mail: where it goes, its status and when it
// was queued and sent.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"

namespace quorvane {

class User;

class UserEmailLog : public ManagedRecord<UserEmailLog> {
public:
    static constexpr const char* kEntityName = "UserEmailLog";
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> email() const { return textForKey("email"); }
    void setEmail(std::optional<std::string> value) { setTextForKey("email", std::move(value)); }
    std::optional<std::string> status() const { return textForKey("status"); }
    void setStatus(std::optional<std::string> value) { setTextForKey("status", std::move(value)); }
    std::optional<std::int32_t> attempts() const { return integerForKey("attempts"); }
    void setAttempts(std::optional<std::int32_t> value) { setIntegerForKey("attempts", value); }
    std::optional<StoreDate> queuedTime() const { return dateForKey("queuedTime"); }
    void setQueuedTime(std::optional<StoreDate> value) { setDateForKey("queuedTime", value); }
    std::optional<StoreDate> sentTime() const { return dateForKey("sentTime"); }
    void setSentTime(std::optional<StoreDate> value) { setDateForKey("sentTime", value); }
    std::shared_ptr<User> user() const;
    void setUser(const std::shared_ptr<User>& value);
};

} // namespace quorvane
