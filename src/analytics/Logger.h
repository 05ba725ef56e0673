#pragma once
// The analytics core's sink: sets up the two analytics services and hands
// them profiles and events through the platform side (Logger_Apple). What
// it is given stays the caller's. One instance, made on first use; main
// thread.
#include <string>

#include "analytics/Event.h"
#include "analytics/UserProfile.h"

namespace quorvane::analytics {

class Logger {
public:
    static Logger& getInstance();
    static void destroyInstance();

    virtual ~Logger() = default;

    // Credentials of both services and the launch notice.
    virtual void initialise();
    // Profile properties, then the app name and push token, then the learners.
    void onUserIdentified(const UserProfile& profile);
    void onRaiseEvent(const Event& event);
    // An event without properties (App Launched).
    void onRaiseEventWithName(const std::string& name);

protected:
    Logger() = default;
};

} // namespace quorvane::analytics
