/*
 * Registers eight power classes with the shared PowerFactory, each under its ClassName, and two
 * demo screens with the shared ScreenRegistry. registerCharacters does both;
 * registerCharacterPowers does only the powers.
 */
#include "characters/CharacterRegistrations.h"

#include "characters/ChangeEquationEventHandler.h"
#include "characters/CharacterDemoLayer.h"
#include "characters/ChooseCandyTargetEventHandler.h"
#include "characters/CollectCandyEventHandler.h"
#include "characters/MoveOneStepRandomlyEventHandler.h"
#include "characters/MovementDemoLayer.h"
#include "characters/MoveOneStepTowardsOpponentEventHandler.h"
#include "characters/MoveTowardsTargetEventHandler.h"
#include "characters/NotifySceneOnMoveEventHandler.h"
#include "characters/PowerFactory.h"
#include "characters/ReincernationEventHandler.h"
#include "shell/ScreenRegistry.h"

namespace quorvane {

namespace {
// The registered maker builds a fresh default-constructed Power on every call, so each request
// gets its own instance.
template <class Power>
void registerPower()
{
    PowerFactory::getSharedInstance().registerPower(Power::ClassName, [] { return std::make_shared<Power>(); });
}
} // namespace

void registerCharacterPowers()
{
    registerPower<MoveTowardsTargetEventHandler>();
    registerPower<MoveOneStepRandomlyEventHandler>();
    registerPower<MoveOneStepTowardsOpponentEventHandler>();
    registerPower<CollectCandyEventHandler>();
    registerPower<ReincernationEventHandler>();
    registerPower<ChangeEquationEventHandler>();
    registerPower<ChooseCandyTargetEventHandler>();
    registerPower<NotifySceneOnMoveEventHandler>();
}

void registerCharacters()
{
    registerCharacterPowers();
    ScreenRegistry& screens = ScreenRegistry::getSharedInstance();
    // Passes the static scene function rather than a scene, so no scene is made during
    // registration.
    screens.registerScreen(CharacterDemoLayer::ScreenName, &CharacterDemoLayer::scene);
    screens.registerScreen(MovementDemoLayer::ScreenName, &MovementDemoLayer::scene);
}

} // namespace quorvane
