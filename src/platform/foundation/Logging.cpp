#include "platform/foundation/Logging.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/RegularFile.h"

#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace quorvane {

namespace {
// Every sink, the ones added later included, gets the cut message.
class BoundedLogger : public spdlog::logger {
public:
    using spdlog::logger::logger;

protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        if (message.payload.size() <= Logging::kMaxMessageBytes) {
            spdlog::logger::sink_it_(message);
            return;
        }
        const std::string cut =
            Logging::boundedMessage(std::string_view(message.payload.data(), message.payload.size()));
        spdlog::details::log_msg shorter = message;
        shorter.payload = spdlog::string_view_t(cut.data(), cut.size());
        spdlog::logger::sink_it_(shorter);
    }
};

void install(std::vector<spdlog::sink_ptr> sinks)
{
    auto logger = std::make_shared<BoundedLogger>(Logging::kLoggerName, sinks.begin(), sinks.end());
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
    // The sink opens the file with fopen, which follows a link and waits
    // for a FIFO's reader: whatever is not a file there is set aside first.
    // Said once the log is open, so the line is in the file too.
    std::string setAside;
    if (!RegularFile::clearForFile(logFileName(logDirectory), &setAside)) {
        install(std::move(sinks));
        spdlog::error("Logging: {}; logging to the console only",
                      setAside.empty() ? logFileName(logDirectory).string() + " is a folder" : setAside);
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
    if (!setAside.empty()) {
        spdlog::warn("Logging: {}", setAside);
    }
    return true;
}

std::string Logging::boundedMessage(std::string_view message)
{
    if (message.size() <= kMaxMessageBytes) {
        return std::string(message);
    }
    std::string marker = " [... " + std::to_string(message.size()) + " bytes, cut]";
    std::size_t keep = kMaxMessageBytes - marker.size();
    // Back to the start of a UTF-8 sequence.
    for (int back = 0; back < 3 && keep > 0 && (static_cast<unsigned char>(message[keep]) & 0xC0) == 0x80; ++back) {
        --keep;
    }
    return std::string(message.substr(0, keep)) + marker;
}

std::filesystem::path Logging::logFileName(const std::filesystem::path& logDirectory)
{
    return logDirectory / kFileName;
}

} // namespace quorvane
