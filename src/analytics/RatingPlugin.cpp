/*
 * Forwards the plugin's two calls to the rating controller's single instance. Because every call
 * reaches the plugin through getInstance, the controller is always initialized by the plugin's
 * constructor before a launch is counted or a prompt is asked for.
 */
#include "analytics/RatingPlugin.h"

#include "analytics/QRVRatingController.h"

namespace quorvane::rating {

RatingPlugin::RatingPlugin()
{
    QRVRatingController::getInstance().initialize();
}

RatingPlugin& RatingPlugin::getInstance()
{
    // Allocated on the first call and never deleted, so this constructor, and with it the
    // controller's initialize, runs once per process.
    static RatingPlugin* instance = new RatingPlugin();
    return *instance;
}

void RatingPlugin::incrementRunCount()
{
    QRVRatingController::getInstance().incrementRunCount();
}

bool RatingPlugin::askForInAppRatingIfPossible(int stars, RatingCallback* callback)
{
    return QRVRatingController::getInstance().askForInAppRatingIfPossible(stars, callback);
}

} // namespace quorvane::rating
