/*
 * Sets up the analytics root: one instance that lives for the whole process, a start() that starts
 * the listener, initialises the logger and raises the launch event, and a destructor that tears
 * both down.
 */
#include "analytics/Analytics.h"

#include "analytics/AnalyticsConstants.h"
#include "analytics/Listener.h"
#include "analytics/Logger.h"

namespace quorvane::analytics {

namespace {
struct MadeAnalytics : Analytics {};
} // namespace

Analytics& Analytics::getInstance()
{
    // Never destroyed: the pipeline runs until the process ends.
    static Analytics* instance = new MadeAnalytics();
    return *instance;
}

Analytics::~Analytics()
{
    // The logger is destroyed before the listener, and each is asked for its instance just before
    // it is destroyed.
    Logger::getInstance();
    Logger::destroyInstance();
    Listener::getInstance();
    Listener::destroyInstance();
}

void Analytics::start()
{
    Listener::getInstance().start();
    // The logger is initialised before the launch event is raised through it.
    Logger::getInstance().initialise();
    Logger::getInstance().onRaiseEventWithName(kAppLaunchedEvent);
}

} // namespace quorvane::analytics
