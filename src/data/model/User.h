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
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::string> email{"email"};
        static constexpr AttributeKey<std::string> password{"password"};
        static constexpr AttributeKey<std::string> firstname{"firstname"};
        static constexpr AttributeKey<std::string> lastname{"lastname"};
        static constexpr AttributeKey<StoreDate> lastLogin{"lastLogin"};
        static constexpr AttributeKey<std::string> remoteId{"remoteId"};
        static constexpr AttributeKey<bool> isSynced{"isSynced"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> email() const { return valueOf(Attributes::email); }
    void setEmail(std::optional<std::string> value) { setValueOf(Attributes::email, std::move(value)); }
    std::optional<std::string> password() const { return valueOf(Attributes::password); }
    void setPassword(std::optional<std::string> value) { setValueOf(Attributes::password, std::move(value)); }
    std::optional<std::string> firstname() const { return valueOf(Attributes::firstname); }
    void setFirstname(std::optional<std::string> value) { setValueOf(Attributes::firstname, std::move(value)); }
    std::optional<std::string> lastname() const { return valueOf(Attributes::lastname); }
    void setLastname(std::optional<std::string> value) { setValueOf(Attributes::lastname, std::move(value)); }
    std::optional<StoreDate> lastLogin() const { return valueOf(Attributes::lastLogin); }
    void setLastLogin(std::optional<StoreDate> value) { setValueOf(Attributes::lastLogin, std::move(value)); }
    std::optional<std::string> remoteId() const { return valueOf(Attributes::remoteId); }
    void setRemoteId(std::optional<std::string> value) { setValueOf(Attributes::remoteId, std::move(value)); }
    std::optional<bool> isSynced() const { return valueOf(Attributes::isSynced); }
    void setIsSynced(std::optional<bool> value) { setValueOf(Attributes::isSynced, std::move(value)); }
};

} // namespace quorvane
