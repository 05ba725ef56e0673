#include "configuration/UserService.h"

#include <spdlog/spdlog.h>

#include "configuration/ConfigurationKeys.h"
#include "configuration/LocalStore.h"
#include "configuration/UserGlobalServiceHandler.h"
#include "platform/foundation/Utf8.h"

namespace quorvane::configuration {

UserService& UserService::getInstance()
{
    static auto* instance = new UserService();
    return *instance;
}

void UserService::load()
{
    std::string shared = getGlobalEmail();
    if (!shared.empty()) {
        setLocalValue(ConfigurationKeys::userEmail, shared);
        return;
    }
    // A copy longer than an address, or holding a control character, was
    // taken from a shared value before such values were refused: it would
    // be written with every setting and reach the screen and the log.
    const std::string local = getLocalEmail();
    if (local.size() > UserGlobalServiceHandler::kMaxAddressBytes) {
        spdlog::warn("The stored copy of the shared address ({} bytes) is longer than an address; it is forgotten",
                     local.size());
        removeLocalValue(ConfigurationKeys::userEmail);
    } else if (Utf8::hasControlCharacters(local, false)) {
        spdlog::warn("The stored copy of the shared address ({} bytes) holds a control character; it is forgotten",
                     local.size());
        removeLocalValue(ConfigurationKeys::userEmail);
    }
}

void UserService::setEmail(const std::string& email)
{
    std::string stored = email.empty() ? std::string(ConfigurationKeys::emailRemoved) : email;
    setLocalValue(ConfigurationKeys::userEmail, stored);
    UserGlobalServiceHandler::getInstance().set(stored);
}

std::string UserService::getLocalEmail()
{
    return getLocalValue(ConfigurationKeys::userEmail);
}

std::string UserService::getGlobalEmail()
{
    return UserGlobalServiceHandler::getInstance().get();
}

} // namespace quorvane::configuration
