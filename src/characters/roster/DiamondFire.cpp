/*
 * A skeleton character that, when added to a parent, places a fire effect behind itself, matched
 * to the skeleton's scale and rotation.
 */
#include "characters/roster/DiamondFire.h"

#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/skeleton/SkeletonNode.h"
#include "shell/effects/CCFire.h"

namespace quorvane {

void DiamondFire::initCharacter()
{
    setName(SkeletonName);
    onAfterInit();
}

int DiamondFire::computeIconSizeFromContext(int) const
{
    return IconSizeMedium;
}

void DiamondFire::addToParent(Node& parent, int z)
{
    // The base add comes first so the skeleton node and position exist before the fire is placed.
    SkeletonCharacter::addToParent(parent, z);
    const auto& node = skeletonNode();
    if (!node) {
        return;
    }
    const Point at = getPosition();
    // Trace: character at (200, 100) with a skeleton 80 high puts the fire at (200, 140).
    const Point firePoint{at.x, at.y + node->boundingBox().size.height / 2.0};
    // One z below the character so the fire draws behind it; with no fire created, nothing more is
    // done.
    if (auto fire = CCFire::createIn(parent, firePoint, z - 1)) {
        fire->setScale(node->getScale());
        fire->setRotation(node->getRotation());
    }
}

} // namespace quorvane
