#include "platform/services/AdConversionPing.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/foundation/FileLocations.h"

namespace quorvane {

namespace {
// A member's text; another type (a hand-edited line) is no text, not a throw.
std::string textOf(const nlohmann::json& entry, const char* key)
{
    const auto found = entry.find(key);
    return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}
} // namespace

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
    const auto read = FileLocations::readFileTail(recorder->getFilePath(), kMaxReadBytes);
    if (read.status != FileLocations::ReadStatus::Read) {
        return false;
    }
    std::string_view rest = read.bytes;
    if (read.bytes.size() == kMaxReadBytes) {
        // Read from the middle of a longer file: its first line is a piece.
        const auto firstBreak = rest.find('\n');
        rest.remove_prefix(firstBreak == std::string_view::npos ? rest.size() : firstBreak + 1);
    }
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        // Only a line naming the event can be one; the rest is not parsed.
        if (line.size() > kMaxLineBytes || line.find("\"conversion\"") == std::string_view::npos) {
            continue;
        }
        const auto entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_object() && textOf(entry, "event") == "conversion" && textOf(entry, "conversionId") == conversionId
            && textOf(entry, "label") == label) {
            return true;
        }
    }
    return false;
}

} // namespace quorvane
