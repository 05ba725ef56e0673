/*
 * Rolls a weather between Snow and Clear through the shared random source and adds snow or rain to
 * the node; any other roll adds nothing.
 */
#include "shell/Weather.h"

#include "data/util/QuorvaneRandom.h"
#include "shell/CCRainFall.h"
#include "shell/CCSnowFall.h"

namespace quorvane {

void Weather::addWeather(Node& node)
{
    switch (QuorvaneRandom::getSharedInstance().randomBetween(Snow, Clear)) {
    case Snow:
        CCSnowFall::createIn(node);
        break;
    case Rain:
        CCRainFall::createIn(node);
        break;
    default:
        break;
    }
}

} // namespace quorvane
