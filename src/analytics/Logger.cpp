/*
 * Holds one Logger in a function-local slot, made on first getInstance through a local subclass,
 * and passes each call straight to Logger_Apple's class operations.
 */
#include "analytics/Logger.h"

#include <memory>

#include "analytics/Logger_Apple.h"

namespace quorvane::analytics {

namespace {
std::unique_ptr<Logger>& loggerSlot()
{
    static std::unique_ptr<Logger> instance;
    return instance;
}

struct MadeLogger : Logger {};
} // namespace

Logger& Logger::getInstance()
{
    auto& instance = loggerSlot();
    if (!instance) {
        instance = std::make_unique<MadeLogger>();
    }
    return *instance;
}

void Logger::destroyInstance()
{
    // Only empties the slot; the platform services stay set up, and a later getInstance makes a
    // fresh Logger.
    loggerSlot().reset();
}

void Logger::initialise()
{
    Logger_Apple::initialiseServices();
}

void Logger::onUserIdentified(const UserProfile& profile)
{
    Logger_Apple::updateUserProfile(profile);
    Logger_Apple::updateAppName(profile);
    Logger_Apple::updateStudentsAndGrades(profile);
}

void Logger::onRaiseEvent(const Event& event)
{
    Logger_Apple::onRaiseEvent(event);
}

void Logger::onRaiseEventWithName(const std::string& name)
{
    Logger_Apple::onRaiseEventWithName(name);
}

} // namespace quorvane::analytics
