#include "platform/services/AdConversionPing.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace quorvane {

AdConversionPing::AdConversionPing(std::shared_ptr<ServiceRecorder> serviceRecorder)
    : recorder(std::move(serviceRecorder))
{}

void AdConversionPing::report(const std::string& conversionId, const std::string& label, const std::string& value,
                              bool repeatable)
{
    if (!repeatable && alreadyReported(conversionId, label)) {
        return;
    }
    recorder->record("conversion",
                     {{"conversionId", conversionId}, {"label", label}, {"value", value}, {"repeatable", repeatable}});
}

bool AdConversionPing::alreadyReported(const std::string& conversionId, const std::string& label) const
{
    std::ifstream in(recorder->getFilePath());
    std::string line;
    while (std::getline(in, line)) {
        const auto entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_object() && entry.value("event", "") == "conversion"
            && entry.value("conversionId", "") == conversionId && entry.value("label", "") == label) {
            return true;
        }
    }
    return false;
}

} // namespace quorvane
