#include "configuration/UserService.h"

#include "configuration/ConfigurationKeys.h"
#include "configuration/LocalStore.h"
#include "configuration/UserGlobalServiceHandler.h"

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
