/*
 * Reads and writes the parent's e-mail address on its shared pasteboard. get reads at most
 * kMaxAddressBytes through getGlobalValue and turns any text holding a control character into the
 * empty string, logging the file once. set passes the value straight to setGlobalValue.
 */
#include "configuration/UserGlobalServiceHandler.h"

#include "configuration/ConfigurationKeys.h"
#include "configuration/GlobalStore.h"

#include <filesystem>

#include <spdlog/spdlog.h>

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/Utf8.h"

namespace quorvane::configuration {

UserGlobalServiceHandler& UserGlobalServiceHandler::getInstance()
{
    static auto* instance = new UserGlobalServiceHandler();
    return *instance;
}

std::string UserGlobalServiceHandler::get()
{
    // An over-long or non-UTF-8 value already reads as empty here, and empty text passes the
    // control-character check below.
    std::string address = getGlobalValue(ConfigurationKeys::userEmail, kMaxAddressBytes);
    if (!Utf8::hasControlCharacters(address, false)) {
        return address;
    }
    // Read at every use of the address; named once while the file stays.
    const std::filesystem::path file =
        FileLocations::sharedDirectory() / Pasteboard::fileNameForName(ConfigurationKeys::userEmail);
    constexpr const char* trouble = "holds a control character";
    if (Pasteboard::isNewTrouble(file, trouble)) {
        // Its size, not the text: the log never holds an address.
        spdlog::warn("The shared address in {} ({} bytes) {}; it is no address and is ignored", file.string(),
                     address.size(), trouble);
    }
    return std::string();
}

void UserGlobalServiceHandler::set(const std::string& value)
{
    setGlobalValue(ConfigurationKeys::userEmail, value);
}

} // namespace quorvane::configuration
