/*
 * Sets up the candy-eating monster with only its skeleton name and no animations or powers of its
 * own. In scenes it is sized from the view height, and in other contexts from the base class.
 */
#include "characters/roster/DovuEatingCandies.h"

#include "characters/CharacterContext.h"
#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"

namespace quorvane {

void DovuEatingCandies::initCharacter()
{
    setName(SkeletonName);
    onAfterInit();
}

int DovuEatingCandies::computeIconSizeFromContext(int) const
{
    return IconSizeSmall;
}

float DovuEatingCandies::getSizeByContext(int characterContext) const
{
    // Only the scene context is overridden, so a view 768 high gives 768 / 5.4 ≈ 142.2, and every
    // other context uses SkeletonCharacter's size.
    if (characterContext == CharacterContextScene) {
        return static_cast<float>(szWin().height / SceneHeightDivisor);
    }
    return SkeletonCharacter::getSizeByContext(characterContext);
}

} // namespace quorvane
