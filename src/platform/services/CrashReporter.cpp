/*
 * Keeps a started flag and a bounded queue of log lines under one mutex. start and recordError
 * write entries through the recorder, and the error entry carries a copy of the queued lines.
 */
#include "platform/services/CrashReporter.h"

namespace quorvane {

CrashReporter::CrashReporter(std::shared_ptr<ServiceRecorder> serviceRecorder) : recorder(std::move(serviceRecorder))
{}

void CrashReporter::start(const std::vector<std::string>& kits)
{
    {
        std::lock_guard lock(mutex);
        started = true;
    }
    recorder->record("start", {{"kits", kits}});
}

bool CrashReporter::isStarted() const
{
    std::lock_guard lock(mutex);
    return started;
}

void CrashReporter::log(const std::string& line)
{
    std::lock_guard lock(mutex);
    lines.push_back(line);
    // Drops from the front, so once 200 lines are held, each new line evicts the oldest one.
    while (lines.size() > kLogCapacity) {
        lines.pop_front();
    }
}

std::vector<std::string> CrashReporter::recentLog() const
{
    std::lock_guard lock(mutex);
    return {lines.begin(), lines.end()};
}

void CrashReporter::recordError(const std::string& description)
{
    recorder->record("error", {{"description", description}, {"log", recentLog()}});
}

} // namespace quorvane
