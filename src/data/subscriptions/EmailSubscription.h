#pragma once
// One parent's subscription to the weekly progress reports: the address, the
// wish for offers and news, and whether the address has been signed up with
// the mailing service and verified. Owned by the parents' area; the session
// stores it as JSON text, so it is plain data mapped to and from JSON.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace quorvane {

class EmailSubscription {
public:
    EmailSubscription() = default;
    // A new, not yet signed up and not verified subscription.
    EmailSubscription(std::string address, bool offers) : email(std::move(address)), offer(offers), isSynced(0) {}

    // Two subscriptions with the same address are the same subscription.
    bool operator==(const EmailSubscription& other) const { return email == other.email; }

    std::string email;
    bool offer = false;
    int isSynced = 0; // 1 once signed up with the mailing service
    std::optional<int> isVerified; // 1 once verified; absent until then
};

namespace detail {
// Stored flags are 0/1 numbers or booleans; any other number counts as set
// when it is not zero, so no stored value can overflow an int.
inline bool readSubscriptionFlag(const nlohmann::json& value)
{
    if (value.is_number_float()) {
        return value.get<double>() != 0.0;
    }
    if (value.is_number()) {
        return value.get<std::int64_t>() != 0;
    }
    return value.get<bool>(); // throws for any other kind
}
} // namespace detail

// "offer" is written as a JSON boolean; a 0/1 number is read as well.
// Missing "email", "offer" or "isSynced" throws nlohmann::json::exception.
inline void to_json(nlohmann::json& out, const EmailSubscription& subscription)
{
    out = nlohmann::json{
        {"email", subscription.email}, {"offer", subscription.offer}, {"isSynced", subscription.isSynced}};
    if (subscription.isVerified) {
        out["isVerified"] = *subscription.isVerified;
    }
}

inline void from_json(const nlohmann::json& in, EmailSubscription& subscription)
{
    subscription.email = in.at("email").get<std::string>();
    subscription.offer = detail::readSubscriptionFlag(in.at("offer"));
    subscription.isSynced = detail::readSubscriptionFlag(in.at("isSynced")) ? 1 : 0;
    subscription.isVerified.reset();
    if (auto found = in.find("isVerified"); found != in.end() && !found->is_null()) {
        subscription.isVerified = detail::readSubscriptionFlag(*found) ? 1 : 0;
    }
}

} // namespace quorvane
