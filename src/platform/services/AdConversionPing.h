#pragma once
// The ad-conversion ping: one report to the advertising network that the
// game was installed and opened. Recording stand-in: the "ad-conversion"
// service log. Main thread.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/services/ServiceRecorder.h"

namespace quorvane {

class AdConversionPing {
public:
    static constexpr const char* kServiceName = "ad-conversion";
    // What is read back of the log: the recorder keeps it near
    // ServiceRecorder::kMaxFileBytes, so its last that many bytes and a
    // little more hold every line it wrote; a longer file is read from its
    // end. A line of ours is a few hundred bytes; longer ones are skipped.
    static constexpr std::size_t kMaxReadBytes = ServiceRecorder::kMaxFileBytes + 64 * 1024;
    static constexpr std::size_t kMaxLineBytes = 4 * 1024;

    explicit AdConversionPing(std::shared_ptr<ServiceRecorder> recorder);

    // A conversion that is not repeatable is reported once per install; the
    // ping remembers it in its own log.
    void report(const std::string& conversionId, const std::string& label, const std::string& value, bool repeatable);

private:
    bool alreadyReported(const std::string& conversionId, const std::string& label) const;

    std::shared_ptr<ServiceRecorder> recorder;
};

} // namespace quorvane
