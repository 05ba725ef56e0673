#pragma once
// The parent's e-mail subscriptions (in practice one), as the session keeps
// them under "EmailSubscriptions" in the user defaults. Owned by the parents'
// area; plain data mapped to and from JSON so lower folders may store it.
#include <algorithm>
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
