#pragma once
// The ad-conversion ping: one report to the advertising network that the
// game was installed and opened. Recording stand-in: the "ad-conversion"
// service log. Main thread.
#include <memory>
#include <string>

#include "platform/services/ServiceRecorder.h"

namespace quorvane {

class AdConversionPing {
public:
    static constexpr const char* kServiceName = "ad-conversion";

    explicit AdConversionPing(std::shared_ptr<ServiceRecorder> recorder);

    // A conversion that is not repeatable is reported once per install; the
    // ping remembers it in its own log.
    void report(const std::string& conversionId, const std::string& label, const std::string& value, bool repeatable);

private:
    bool alreadyReported(const std::string& conversionId, const std::string& label) const;

    std::shared_ptr<ServiceRecorder> recorder;
};

} // namespace quorvane
