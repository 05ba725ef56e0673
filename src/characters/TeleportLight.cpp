/*
 * Sets up the teleport light as a skeleton character with a fixed name and a medium icon in every
 * context. Its board size follows the window's height in proportion.
 */
#include "characters/TeleportLight.h"

#include "characters/AnimationType.h"
#include "characters/LifeStatus.h"

namespace quorvane {

void TeleportLight::initCharacter()
{
    setName(SkeletonName);
    onAfterInit();
}

int TeleportLight::computeIconSizeFromContext(int) const
{
    return IconSizeMedium;
}

float TeleportLight::getSizeByContext(int) const
{
    return static_cast<float>(szWin().height * Height768 / ReferenceHeight);
}

} // namespace quorvane
