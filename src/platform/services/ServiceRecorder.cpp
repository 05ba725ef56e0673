#include "platform/services/ServiceRecorder.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Utf8.h"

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
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kMaxLineBytes) {
        const nlohmann::json shortLine = {
            {"time", line["time"]}, {"service", serviceName}, {"event", line["event"]}, {"omittedBytes", text.size()}};
        text = shortLine.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    text += '\n';

    std::lock_guard lock(mutex);
    std::error_code error;
    std::filesystem::create_directories(filePath.parent_path(), error);
    rollIfFull();
    // Without waiting: a FIFO with no reader must not hang the game.
    const int fd = ::open(filePath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    struct stat info {};
    bool written = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        written = wrote > 0;
        done += written ? static_cast<std::size_t>(wrote) : 0;
    }
    if (fd >= 0) {
        ::close(fd);
    }
    if (!written) {
        spdlog::warn("{}: could not record \"{}\" in {}", serviceName, Utf8::escapedForLog(event), filePath.string());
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
