#include "platform/services/ServiceRecorder.h"

#include <chrono>
#include <ctime>
#include <fstream>

#include <spdlog/spdlog.h>

#include "platform/foundation/FileLocations.h"

namespace quorvane {

namespace {
// UTC, to the millisecond: "2024-05-01T10:15:30.123Z".
std::string utcTimestamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    char result[48];
    std::snprintf(result, sizeof result, "%.*s.%03dZ", static_cast<int>(length), text, static_cast<int>(millis));
    return result;
}
} // namespace

ServiceRecorder::ServiceRecorder(std::string name, std::filesystem::path folder) : serviceName(std::move(name))
{
    filePath = (folder.empty() ? defaultFolder() : folder) / (serviceName + kExtension);
}

std::filesystem::path ServiceRecorder::defaultFolder()
{
    return FileLocations::documentsDirectory() / kFolderName;
}

bool ServiceRecorder::record(const std::string& event, const nlohmann::json& fields)
{
    nlohmann::json line = nlohmann::json::object();
    line["time"] = utcTimestamp();
    line["service"] = serviceName;
    line["event"] = event;
    if (fields.is_object()) {
        for (const auto& [key, value] : fields.items()) {
            if (!line.contains(key)) {
                line[key] = value;
            }
        }
    }
    // Texts from users may not be valid UTF-8: replace rather than throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    std::lock_guard lock(mutex);
    std::error_code error;
    std::filesystem::create_directories(filePath.parent_path(), error);
    rollIfFull();
    std::ofstream out(filePath, std::ios::app | std::ios::binary);
    out << text << '\n';
    out.flush();
    if (!out) {
        spdlog::warn("{}: could not record \"{}\" in {}", serviceName, event, filePath.string());
        return false;
    }
    return true;
}

void ServiceRecorder::rollIfFull()
{
    std::error_code error;
    const auto size = std::filesystem::file_size(filePath, error);
    if (error || size < kMaxFileBytes) {
        return;
    }
    std::filesystem::path aside = filePath;
    aside += ".1";
    std::filesystem::rename(filePath, aside, error);
    if (error) {
        spdlog::warn("{}: could not move the full log aside: {}", serviceName, error.message());
    }
}

} // namespace quorvane
