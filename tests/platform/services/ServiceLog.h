#pragma once
// Reads a service log written by ServiceRecorder back as JSON objects, one
// per line, for tests that check what a client would have sent.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/ServiceRecorder.h"

namespace quorvane::testing {

inline std::vector<nlohmann::json> readServiceLog(const std::filesystem::path& file)
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// The lines of the service of that name in the documents folder.
inline std::vector<nlohmann::json> readServiceLogOf(const std::string& serviceName)
{
    return readServiceLog(ServiceRecorder::defaultFolder() / (serviceName + ServiceRecorder::kExtension));
}

// The "event" of each line, in order.
inline std::vector<std::string> serviceEvents(const std::vector<nlohmann::json>& lines)
{
    std::vector<std::string> events;
    for (const auto& line : lines) {
        events.push_back(line.value("event", ""));
    }
    return events;
}

} // namespace quorvane::testing
