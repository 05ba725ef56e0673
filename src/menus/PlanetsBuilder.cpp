/*
 * Holds the one builder, which makes the world menu's planets afresh on each call.
 */
#include "menus/PlanetsBuilder.h"

#include "menus/Planet.h"

namespace quorvane {

PlanetsBuilder& PlanetsBuilder::getSharedInstance()
{
    static PlanetsBuilder builder;
    return builder;
}

std::vector<std::shared_ptr<Planet>> PlanetsBuilder::buildPlanets() const
{
    // Only Monster starts open and active; Magic is locked, and Coming Soon is neither locked nor
    // active.
    return {
        Planet::initWithName(MonsterName, MonsterColor, MonsterIdentifier, false, true),
        Planet::initWithName(MagicName, MagicColor, MagicIdentifier, true, false),
        Planet::initWithName(ComingSoonName, ComingSoonColor, ComingSoonIdentifier, false, false),
    };
}

} // namespace quorvane
