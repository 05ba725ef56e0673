#pragma once
// The parent's e-mail subscriptions (in practice one), as the session keeps
// them under "EmailSubscriptions" in the user defaults. Owned by the parents'
// area; plain data mapped to and from JSON so lower folders may store it.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/subscriptions/EmailSubscription.h"

namespace quorvane {

class EmailSubscriptions {
public:
    // The subscriptions read from JSON text; nullopt when the text is not
    // JSON or lacks a required key.
    static std::optional<EmailSubscriptions> fromJSONString(const std::string& text)
    {
        try {
            return nlohmann::json::parse(text).get<EmailSubscriptions>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
    std::string toJSONString() const { return nlohmann::json(*this).dump(); }

    void removeSubscriptions() { subscriptions.clear(); }
    // Adds the subscription, replacing one with the same address.
    void addSubscription(const EmailSubscription& subscription)
    {
        std::erase(subscriptions, subscription);
        subscriptions.push_back(subscription);
    }
    // Marks the subscription signed up with the mailing service and keeps it.
    void successfullySubscribed(EmailSubscription subscription)
    {
        subscription.isSynced = 1;
        addSubscription(subscription);
    }
    void successfullyVerified(EmailSubscription subscription)
    {
        subscription.isVerified = 1;
        addSubscription(subscription);
    }

    // Marks each kept subscription with the address of one of `accepted`
    // signed up, in place: one the parent removed meanwhile is not brought
    // back. Answers how many changed.
    std::size_t markSubscribed(const std::vector<EmailSubscription>& accepted)
    {
        std::size_t changed = 0;
        for (EmailSubscription& subscription : subscriptions) {
            if (subscription.isSynced != 1
                && std::find(accepted.begin(), accepted.end(), subscription) != accepted.end()) {
                subscription.isSynced = 1;
                ++changed;
            }
        }
        return changed;
    }
    // Marks every subscription verified; answers how many changed.
    std::size_t markAllVerified()
    {
        std::size_t changed = 0;
        for (EmailSubscription& subscription : subscriptions) {
            if (subscription.isVerified != 1) {
                subscription.isVerified = 1;
                ++changed;
            }
        }
        return changed;
    }

    bool hasSubscriptions() const { return !subscriptions.empty(); }
    // The first subscription; nullopt when there is none.
    std::optional<EmailSubscription> getFirst() const
    {
        if (subscriptions.empty()) {
            return std::nullopt;
        }
        return subscriptions.front();
    }

    // Missing "subscriptions" throws nlohmann::json::exception.
    friend void to_json(nlohmann::json& out, const EmailSubscriptions& list)
    {
        out = nlohmann::json{{"subscriptions", list.subscriptions}};
    }
    friend void from_json(const nlohmann::json& in, EmailSubscriptions& list)
    {
        list.subscriptions = in.at("subscriptions").get<std::vector<EmailSubscription>>();
    }

    std::vector<EmailSubscription> subscriptions;
};

} // namespace quorvane
