/*
 * Sets up the teleport light with only its skeleton name and no animations or powers, and sizes it
 * from the view height.
 */
#include "characters/roster/TeleportLight.h"

#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"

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
    // The view height is scaled by Height768 over ReferenceHeight, and the context argument is
    // ignored.
    return static_cast<float>(szWin().height * Height768 / ReferenceHeight);
}

} // namespace quorvane
