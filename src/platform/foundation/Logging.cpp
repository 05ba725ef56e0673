#include "platform/foundation/Logging.h"

#include "platform/foundation/FileLocations.h"

#include <memory>
#include <vector>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace quorvane {

namespace {
void install(std::vector<spdlog::sink_ptr> sinks)
{
    auto logger = std::make_shared<spdlog::logger>(Logging::kLoggerName, sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::info);
    // Lines reach the file at once up to info, so a crash loses nothing useful.
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(std::move(logger));
}
} // namespace

bool Logging::setUp(const std::filesystem::path& logDirectory)
{
    std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stderr_color_sink_mt>()};
    if (!FileLocations::ensureDirectory(logDirectory)) {
        install(std::move(sinks));
        spdlog::error("Logging: no log folder at {}; logging to the console only", logDirectory.string());
        return false;
    }
    try {
        sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(logFileName(logDirectory).string(),
                                                                               kMaxFileBytes, kMaxFiles));
    } catch (const spdlog::spdlog_ex& error) {
        install(std::move(sinks));
        spdlog::error("Logging: cannot open the log file in {} ({}); logging to the console only",
                      logDirectory.string(), error.what());
        return false;
    }
    install(std::move(sinks));
    return true;
}

std::filesystem::path Logging::logFileName(const std::filesystem::path& logDirectory)
{
    return logDirectory / kFileName;
}

} // namespace quorvane
