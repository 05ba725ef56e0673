#pragma once
// Sets up the leveled log: the console (standard error) and a rotating file
// "quorvane.log" in the given folder. Every folder logs through spdlog's
// default logger after this.
#include <cstddef>
#include <filesystem>

namespace quorvane {

class Logging {
public:
    static constexpr const char* kLoggerName = "quorvane";
    static constexpr const char* kFileName = "quorvane.log";
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    static constexpr std::size_t kMaxFiles = 3;

    // Safe to call again (tests): replaces the sinks. False, with the console
    // alone in use, when the file cannot be opened.
    static bool setUp(const std::filesystem::path& logDirectory);
    static std::filesystem::path logFileName(const std::filesystem::path& logDirectory);
};

} // namespace quorvane
