#pragma once
// The platform side of the analytics listener: observes
// "UserIdentifiedByEmail" (rebuild the user profile and send it) and
// "RaiseEvent" (turn the dictionary into an event and send it). A standard
// exception on either road is logged and the notification dropped; the
// observers stay. One instance, made on first use; main thread.
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/NotificationCenter.h"

namespace quorvane {

class Listener_Apple {
public:
    static constexpr const char* kProfileExceptionMessage =
        "Got an exception while updating the user profile. Ignoring it: {}";
    static constexpr const char* kEventExceptionMessage = "Got an exception while raising the event. Ignoring it: {}";

    static Listener_Apple& getInstance();

    // Observes "UserIdentifiedByEmail", then "RaiseEvent"; a second start replaces the first.
    void start();
    void stop();

    void onUserIdentifiedByEmail(const Notification& notification);
    void onRaiseEvent(const Notification& notification);

    // Each key and value by its description (a number as its decimal text);
    // no dictionary gives an empty map.
    static std::map<std::string, std::string> convertDictionaryToMap(const nlohmann::json& dictionary);
    static std::map<std::string, std::string>
    convertDictionaryToMap(const std::optional<NotificationObject>& dictionary);

private:
    Listener_Apple() = default;

    std::optional<NotificationCenter::ObserverToken> userIdentifiedObserver;
    std::optional<NotificationCenter::ObserverToken> raiseEventObserver;
};

} // namespace quorvane
