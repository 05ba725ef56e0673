/*
 * Connects the learner list to the global store. get turns an unreadable pasteboard into
 * json::source_unreadable and empty text into "[]"; set writes the text through setGlobalValue as
 * it is.
 */
#include "configuration/StudentGlobalServiceHandler.h"

#include "configuration/ConfigurationKeys.h"
#include "configuration/GlobalStore.h"
#include "configuration/json/exception.h"

namespace quorvane::configuration {

StudentGlobalServiceHandler& StudentGlobalServiceHandler::getInstance()
{
    // Allocated once and never deleted, so the returned reference stays valid even during static
    // destruction.
    static auto* instance = new StudentGlobalServiceHandler();
    return *instance;
}

std::string StudentGlobalServiceHandler::get()
{
    const std::optional<std::string> text = readGlobalValue(ConfigurationKeys::students);
    if (!text) {
        throw json::source_unreadable();
    }
    return text->empty() ? std::string(emptyList) : *text;
}

void StudentGlobalServiceHandler::set(const std::string& value)
{
    setGlobalValue(ConfigurationKeys::students, value);
}

} // namespace quorvane::configuration
