/*
 * Registers two NotificationCenter observers whose lambdas hand each post to a handler; the
 * handler builds a profile or an event with Builder, flattening the posted object with
 * convertDictionaryToMap, and passes the result to Logger. stop removes and clears whichever
 * tokens are held, so a repeated stop does nothing.
 */
#include "analytics/Listener_Apple.h"

#include <exception>

#include <spdlog/spdlog.h>

#include "analytics/AnalyticsConstants.h"
#include "analytics/Builder.h"
#include "analytics/Logger.h"

namespace quorvane {

Listener_Apple& Listener_Apple::getInstance()
{
    // Allocated once and never freed, so the observer lambdas that capture this stay valid for the
    // whole process.
    static Listener_Apple* instance = new Listener_Apple();
    return *instance;
}

void Listener_Apple::start()
{
    // Never two observers of one name: a second start replaces the first.
    stop();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    userIdentifiedObserver =
        center.addObserver(analytics::kUserIdentifiedByEmailNotification,
                           [this](const Notification& posted) { onUserIdentifiedByEmail(posted); });
    raiseEventObserver = center.addObserver(analytics::kRaiseEventNotification,
                                            [this](const Notification& posted) { onRaiseEvent(posted); });
}

void Listener_Apple::stop()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    if (userIdentifiedObserver) {
        center.removeObserver(*userIdentifiedObserver);
        // Clearing the token lets a later stop skip the removal.
        userIdentifiedObserver.reset();
    }
    if (raiseEventObserver) {
        center.removeObserver(*raiseEventObserver);
        raiseEventObserver.reset();
    }
}

void Listener_Apple::onUserIdentifiedByEmail(const Notification&)
{
    try {
        const analytics::UserProfile profile = analytics::Builder::getInstance().build();
        analytics::Logger::getInstance().onUserIdentified(profile);
    } catch (const std::exception& error) {
        spdlog::warn(kProfileExceptionMessage, error.what());
    }
}

void Listener_Apple::onRaiseEvent(const Notification& notification)
{
    try {
        const analytics::Event event =
            analytics::Builder::getInstance().createEvent(convertDictionaryToMap(notification.object));
        analytics::Logger::getInstance().onRaiseEvent(event);
    } catch (const std::exception& error) {
        spdlog::warn(kEventExceptionMessage, error.what());
    }
}

std::map<std::string, std::string> Listener_Apple::convertDictionaryToMap(const nlohmann::json& dictionary)
{
    std::map<std::string, std::string> converted;
    // Null, an array, a number or any other non-object gives an empty map.
    if (!dictionary.is_object()) {
        return converted;
    }
    // A string is taken as is; anything else becomes its JSON text, e.g. 3 as "3", true as "true"
    // and a nested object as its compact dump.
    for (const auto& [key, value] : dictionary.items()) {
        // emplace keeps the first of two keys with the same description.
        converted.emplace(key, value.is_string() ? value.get<std::string>() : value.dump());
    }
    return converted;
}

std::map<std::string, std::string>
Listener_Apple::convertDictionaryToMap(const std::optional<NotificationObject>& dictionary)
{
    if (!dictionary) {
        return {};
    }
    return {dictionary->begin(), dictionary->end()};
}

} // namespace quorvane
