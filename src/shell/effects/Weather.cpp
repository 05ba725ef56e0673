#include "shell/effects/Weather.h"

#include "data/util/QuorvaneRandom.h"
#include "shell/effects/CCRainFall.h"
#include "shell/effects/CCSnowFall.h"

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
