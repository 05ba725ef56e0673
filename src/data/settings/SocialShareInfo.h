#pragma once
// One share text for one social network: what the contact page posts when a
// parent shares the game, through the system share composer or a web share
// page. The remote settings keep one per network as JSON text whose member
// names are the field names; ServerSettings answers it as this record.
#include <array>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace quorvane {

class SocialShareInfo {
public:
    // The record of a JSON object; nullopt when the text is not one, or when
    // a member holds something other than a string or null (a setting typed
    // wrong is refused whole rather than shared half).
    static std::optional<SocialShareInfo> fromJSONString(const std::string& text);
    // The members that are set, in field order (for the log).
    std::string toJSONString() const;

    bool operator==(const SocialShareInfo&) const = default;

    // The composer's service type: the platform's identifier of the network.
    std::optional<std::string> serviceType;
    std::optional<std::string> title;
    std::optional<std::string> body;
    std::optional<std::string> url;
    // An image among the game's resources, added by the composer.
    std::optional<std::string> imageUrl;
    // The same picture on the network's image server, for the web page.
    std::optional<std::string> onlineImageUrl;
    // Analytics actions of a cancelled and of a finished composer.
    std::optional<std::string> cancelEvent;
    std::optional<std::string> sharedEvent;
    std::optional<std::string> hashtags;
    std::optional<std::string> via;
    std::optional<std::string> redirectUrl;
};

namespace detail {
// Every member's name beside its field, so reading and writing agree.
using ShareMember = std::optional<std::string> SocialShareInfo::*;
inline constexpr std::array<std::pair<const char*, ShareMember>, 11> kShareMembers{{
    {"serviceType", &SocialShareInfo::serviceType},
    {"title", &SocialShareInfo::title},
    {"body", &SocialShareInfo::body},
    {"url", &SocialShareInfo::url},
    {"imageUrl", &SocialShareInfo::imageUrl},
    {"onlineImageUrl", &SocialShareInfo::onlineImageUrl},
    {"cancelEvent", &SocialShareInfo::cancelEvent},
    {"sharedEvent", &SocialShareInfo::sharedEvent},
    {"hashtags", &SocialShareInfo::hashtags},
    {"via", &SocialShareInfo::via},
    {"redirectUrl", &SocialShareInfo::redirectUrl},
}};
} // namespace detail

inline std::optional<SocialShareInfo> SocialShareInfo::fromJSONString(const std::string& text)
{
    const auto object = nlohmann::json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        return std::nullopt;
    }
    SocialShareInfo info;
    for (const auto& [name, member] : detail::kShareMembers) {
        const auto found = object.find(name);
        if (found == object.end() || found->is_null()) {
            continue;
        }
        if (!found->is_string()) {
            return std::nullopt;
        }
        info.*member = found->get<std::string>();
    }
    return info;
}

inline std::string SocialShareInfo::toJSONString() const
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [name, member] : detail::kShareMembers) {
        if (const auto& value = this->*member) {
            object[name] = *value;
        }
    }
    return object.dump();
}

} // namespace quorvane
