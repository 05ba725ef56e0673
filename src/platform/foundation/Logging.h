#pragma once
// Sets up the leveled log: the console (standard error) and a rotating file
// "quorvane.log" in the given folder. Every folder logs through spdlog's
// default logger after this. The logger cuts every message to
// kMaxMessageBytes, whatever sink is added to it later: the rotation moves
// whole lines, so one long line would otherwise outgrow the files' bound.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvane {

class Logging {
public:
    static constexpr const char* kLoggerName = "quorvane";
    static constexpr const char* kFileName = "quorvane.log";
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    static constexpr std::size_t kMaxFiles = 3;
    static constexpr std::size_t kMaxMessageBytes = 4 * 1024;

    // Safe to call again (tests): replaces the sinks. False, with the console
    // alone in use, when the file cannot be opened.
    static bool setUp(const std::filesystem::path& logDirectory);
    static std::filesystem::path logFileName(const std::filesystem::path& logDirectory);
    // The message as a log line may hold it: at most kMaxMessageBytes, never
    // cut inside a UTF-8 sequence, a longer one marked with the bytes cut.
    static std::string boundedMessage(std::string_view message);
};

} // namespace quorvane
