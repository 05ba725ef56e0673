#pragma once
// Stands in for the connection of one outside service (web analytics, crash
// reports, attribution, ...): instead of sending, it appends what it would
// send to a log of its own, one JSON object per line ("time", "service",
// "event" and the event's fields), so a person or a test can read it. The
// logs live in the documents folder's "services" folder, one per service;
// a log over kMaxFileBytes is moved aside to "<name>.log.1" first. A line
// longer than kMaxLineBytes keeps its event and says how long its fields
// were instead of holding them; only a regular file is written, never
// through a link (an item that is not a file is set aside). A failure is
// said once until a line is written again. Safe to use from any thread.
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace quorvane {

class ServiceRecorder {
public:
    static constexpr const char* kFolderName = "services";
    static constexpr const char* kExtension = ".log";
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    static constexpr std::size_t kMaxLineBytes = 16 * 1024;

    // Writes to "<folder>/<serviceName>.log"; an empty folder means the
    // documents folder's "services" folder at the time of construction.
    explicit ServiceRecorder(std::string serviceName, std::filesystem::path folder = {});

    // Appends one line; false (logged) when it cannot be written.
    bool record(const std::string& event, const nlohmann::json& fields = nlohmann::json::object());

    const std::string& getServiceName() const { return serviceName; }
    const std::filesystem::path& getFilePath() const { return filePath; }
    // The documents folder's "services" folder.
    static std::filesystem::path defaultFolder();

private:
    void rollIfFull();

    std::string serviceName;
    std::filesystem::path filePath;
    std::mutex mutex;
    // The last line could not be written (and that was said).
    bool failing = false;
};

} // namespace quorvane
