/*
 * Rolls the weather between Snow and Clear through the shared random source, adds snow or rain to
 * the node and returns the roll. The backdrop overload clouds the sky only for snow or rain, and
 * only when a backdrop is given. coverSky looks for its named child first, so repeated calls add
 * one cloud layer per backdrop.
 */
#include "shell/effects/Weather.h"

#include "data/util/QuorvaneRandom.h"
#include "platform/engine/Sprite.h"
#include "shell/effects/CCRainFall.h"
#include "shell/effects/CCSnowFall.h"

namespace quorvane {

int Weather::addWeather(Node& node)
{
    const int weather = QuorvaneRandom::getSharedInstance().randomBetween(Snow, Clear);
    switch (weather) {
    case Snow:
        CCSnowFall::createIn(node);
        break;
    case Rain:
        CCRainFall::createIn(node);
        break;
    default:
        break;
    }
    return weather;
}

int Weather::addWeather(Node& node, const std::shared_ptr<Sprite>& backdrop)
{
    const int weather = addWeather(node);
    if (weather != Clear && backdrop) {
        coverSky(*backdrop);
    }
    return weather;
}

void Weather::coverSky(Sprite& backdrop)
{
    if (backdrop.getChildByName(OvercastName)) {
        return;
    }
    auto clouds = Sprite::create(OvercastImage);
    clouds->setName(OvercastName);
    const Size sky = backdrop.getContentSize();
    const Size deck = clouds->getContentSize();
    // A cloud image with no size keeps scale 1 rather than dividing by zero.
    if (deck.width > 0.0 && deck.height > 0.0) {
        clouds->setScaleX(sky.width / deck.width);
        clouds->setScaleY(sky.height / deck.height);
    }
    clouds->setAnchorPoint(Point{0.5, 0.5});
    clouds->setPosition(Point{sky.width / 2.0, sky.height / 2.0});
    backdrop.addChild(clouds);
}

} // namespace quorvane
