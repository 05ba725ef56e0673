#pragma once
// The crash-reporting client. Recording stand-in: its start and any crash
// report go to the "crash-reports" service log. Log lines handed to it are
// kept in memory, the last kLogCapacity of them, to go with a report (the
// way the service's own log travels with a crash). Safe to use from any
// thread; the analytics facade owns it.
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/ServiceRecorder.h"

namespace quorvane {

class CrashReporter {
public:
    static constexpr const char* kServiceName = "crash-reports";
    static constexpr std::size_t kLogCapacity = 200;

    explicit CrashReporter(std::shared_ptr<ServiceRecorder> recorder);

    // Starts the service with its kits ("crash reporting", ...).
    void start(const std::vector<std::string>& kits);
    bool isStarted() const;
    // One line of the game's log, kept for the next report.
    void log(const std::string& line);
    // The kept lines, oldest first.
    std::vector<std::string> recentLog() const;
    // A report of a failure the game caught, with the kept lines.
    void recordError(const std::string& description);

private:
    std::shared_ptr<ServiceRecorder> recorder;
    mutable std::mutex mutex;
    std::deque<std::string> lines;
    bool started = false;
};

} // namespace quorvane
