#pragma once
// The web service's status answer: {"status": text}. Plain data read from
// the service's JSON text.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace quorvane {

class StatusResponse {
public:
    // nullopt when the text is not JSON or has no text "status".
    static std::optional<StatusResponse> fromJSONString(const std::string& text);
    std::string toJSONString() const;

    friend void to_json(nlohmann::json& out, const StatusResponse& response)
    {
        out = nlohmann::json{{"status", response.status}};
    }
    friend void from_json(const nlohmann::json& in, StatusResponse& response)
    {
        response.status = in.at("status").get<std::string>();
    }

    std::string status;
};

} // namespace quorvane
