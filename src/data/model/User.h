#pragma once
// The parent account (one row). Its e-mail and names hold a generated UUID;
// the parent's real address lives in the session and the shared configuration.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"

namespace quorvane {

class User : public ManagedRecord<User> {
public:
    static constexpr const char* kEntityName = "User";
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> email() const { return textForKey("email"); }
    void setEmail(std::optional<std::string> value) { setTextForKey("email", std::move(value)); }
    std::optional<std::string> password() const { return textForKey("password"); }
    void setPassword(std::optional<std::string> value) { setTextForKey("password", std::move(value)); }
    std::optional<std::string> firstname() const { return textForKey("firstname"); }
    void setFirstname(std::optional<std::string> value) { setTextForKey("firstname", std::move(value)); }
    std::optional<std::string> lastname() const { return textForKey("lastname"); }
    void setLastname(std::optional<std::string> value) { setTextForKey("lastname", std::move(value)); }
    std::optional<StoreDate> lastLogin() const { return dateForKey("lastLogin"); }
    void setLastLogin(std::optional<StoreDate> value) { setDateForKey("lastLogin", value); }
    std::optional<std::string> remoteId() const { return textForKey("remoteId"); }
    void setRemoteId(std::optional<std::string> value) { setTextForKey("remoteId", std::move(value)); }
    std::optional<bool> isSynced() const { return flagForKey("isSynced"); }
    void setIsSynced(std::optional<bool> value) { setFlagForKey("isSynced", value); }
};

} // namespace quorvane
