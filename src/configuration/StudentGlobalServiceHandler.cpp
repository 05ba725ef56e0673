#include "configuration/StudentGlobalServiceHandler.h"

#include "configuration/ConfigurationKeys.h"
#include "configuration/GlobalStore.h"

namespace quorvane::configuration {

StudentGlobalServiceHandler& StudentGlobalServiceHandler::getInstance()
{
    static auto* instance = new StudentGlobalServiceHandler();
    return *instance;
}

std::string StudentGlobalServiceHandler::get()
{
    std::string text = getGlobalValue(ConfigurationKeys::students);
    return text.empty() ? std::string(emptyList) : text;
}

void StudentGlobalServiceHandler::set(const std::string& value)
{
    setGlobalValue(ConfigurationKeys::students, value);
}

} // namespace quorvane::configuration
