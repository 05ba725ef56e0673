#include "configuration/GlobalStore.h"

#include <spdlog/spdlog.h>

#include "configuration/Utf8.h"
#include "platform/foundation/Pasteboard.h"

namespace quorvane::configuration {

std::string getGlobalValue(const std::string& name)
{
    auto pasteboard = Pasteboard::pasteboardWithName(name, false);
    if (!pasteboard)
        return {};
    auto data = pasteboard->dataForPasteboardType(name);
    if (!data || !isValidUtf8(*data))
        return {};
    return *data;
}

void setGlobalValue(const std::string& name, const std::string& value)
{
    if (!isValidUtf8(value)) {
        spdlog::warn("Not sharing the value for {}: it is not UTF-8", name);
        return;
    }
    auto pasteboard = Pasteboard::pasteboardWithName(name, true);
    if (!pasteboard)
        return;
    pasteboard->setPersistent(true);
    pasteboard->setValue(value, name);
}

} // namespace quorvane::configuration
