#include "configuration/GlobalStore.h"

#include <spdlog/spdlog.h>

#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/Utf8.h"

namespace quorvane::configuration {

std::string getGlobalValue(const std::string& name)
{
    auto pasteboard = Pasteboard::pasteboardWithName(name, false);
    if (!pasteboard) {
        return {};
    }
    auto data = pasteboard->dataForPasteboardType(name);
    if (!data) {
        return {};
    }
    if (!Utf8::isValid(*data)) {
        spdlog::warn("The shared value for {} in {} is not UTF-8 text; it is ignored", Utf8::forLog(name),
                     pasteboard->filePath().string());
        return {};
    }
    return *data;
}

void setGlobalValue(const std::string& name, const std::string& value)
{
    if (!Utf8::isValid(value)) {
        spdlog::warn("Not sharing the value for {}: it is not UTF-8", name);
        return;
    }
    auto pasteboard = Pasteboard::pasteboardWithName(name, true);
    if (!pasteboard) {
        return;
    }
    pasteboard->setPersistent(true);
    pasteboard->setValue(value, name);
}

} // namespace quorvane::configuration
