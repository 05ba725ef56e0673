#pragma once
// A log output that hands every formatted line to the crash reporter, so the
// last lines travel with a crash report. Added to the game's logger by the
// analytics facade at start-up; it holds the reporter weakly.
#include <memory>
#include <mutex>
#include <string>

#include <spdlog/sinks/base_sink.h>

#include "platform/services/CrashReporter.h"

namespace quorvane {

class CrashReportLogSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit CrashReportLogSink(std::weak_ptr<CrashReporter> crashReporter) : reporter(std::move(crashReporter)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        auto target = reporter.lock();
        if (!target) {
            return;
        }
        spdlog::memory_buf_t formatted;
        formatter_->format(message, formatted);
        std::string line(formatted.data(), formatted.size());
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
        target->log(line);
    }
    void flush_() override {}

private:
    std::weak_ptr<CrashReporter> reporter;
};

} // namespace quorvane
