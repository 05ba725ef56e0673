#include "configuration/UserGlobalServiceHandler.h"

#include "configuration/ConfigurationKeys.h"
#include "configuration/GlobalStore.h"

namespace quorvane::configuration {

UserGlobalServiceHandler& UserGlobalServiceHandler::getInstance()
{
    static auto* instance = new UserGlobalServiceHandler();
    return *instance;
}

std::string UserGlobalServiceHandler::get()
{
    return getGlobalValue(ConfigurationKeys::userEmail, kMaxAddressBytes);
}

void UserGlobalServiceHandler::set(const std::string& value)
{
    setGlobalValue(ConfigurationKeys::userEmail, value);
}

} // namespace quorvane::configuration
