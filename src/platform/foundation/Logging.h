#pragma once
// Sets up the leveled log: the console and a rotating file
// "quorvane.log" in the given folder. Every folder logs through spdlog's
// default logger after this.
#include <filesystem>

namespace quorvane {

class Logging {
public:
    // Safe to call again (tests): replaces the sinks.
    static bool setUp(const std::filesystem::path& logDirectory);
    static std::filesystem::path logFileName(const std::filesystem::path& logDirectory);
};

} // namespace quorvane
