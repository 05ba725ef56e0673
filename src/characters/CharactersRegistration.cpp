#include "characters/CharactersRegistration.h"

#include "characters/AppearFromAnywhereEventHandler.h"
#include "characters/AttackDemoLayer.h"
#include "characters/BeatWithWeaponEventHandler.h"
#include "characters/ChangeBadCharacterEventHandler.h"
#include "characters/ChangeEquationEventHandler.h"
#include "characters/CharacterDemoLayer.h"
#include "characters/CharacterFactory.h"
#include "characters/ChooseCandyTargetEventHandler.h"
#include "characters/CollectCandyEventHandler.h"
#include "characters/CreatePortalEventHandler.h"
#include "characters/DarkFly.h"
#include "characters/DarkMagician.h"
#include "characters/Darkagon.h"
#include "characters/Dextra.h"
#include "characters/DiamondFire.h"
#include "characters/Dovu.h"
#include "characters/DovuEatingCandies.h"
#include "characters/EarthquakeByOpponentEventHandler.h"
#include "characters/EarthquakeEventHandler.h"
#include "characters/FlyPushEventHandler.h"
#include "characters/FlyRandomlyEventHandler.h"
#include "characters/GoThroughPortalEventHandler.h"
#include "characters/HealthChangeEventHandler.h"
#include "characters/Hypno.h"
#include "characters/HypnotiseEventHandler.h"
#include "characters/HypnotisedByOpponentEventHandler.h"
#include "characters/Lock.h"
#include "characters/MagicPowersDemoLayer.h"
#include "characters/MoveOneStepRandomlyEventHandler.h"
#include "characters/MoveOneStepTowardsOpponentEventHandler.h"
#include "characters/MoveTowardsTargetEventHandler.h"
#include "characters/MovementDemoLayer.h"
#include "characters/NotifySceneOnMoveEventHandler.h"
#include "characters/Platos.h"
#include "characters/Portal.h"
#include "characters/PowerFactory.h"
#include "characters/PushEventHandler.h"
#include "characters/PushedByOpponentEventHandler.h"
#include "characters/ReincernationEventHandler.h"
#include "characters/RosterDemoLayer.h"
#include "characters/Shield.h"
#include "characters/ShockEventHandler.h"
#include "characters/StingEventHandler.h"
#include "characters/StungByOpponentEventHandler.h"
#include "characters/SuperJumpEventHandler.h"
#include "characters/TeleportLight.h"
#include "characters/Tentacly.h"
#include "characters/ThrowBranchesByOpponentEventHandler.h"
#include "characters/ThrowBranchesEventHandler.h"
#include "characters/ThrowSingleWarHammerEventHandler.h"
#include "characters/ThrowWarHammerEventHandler.h"
#include "characters/TikTok.h"
#include "characters/TongueAttackEventHandler.h"
#include "characters/Treevil.h"
#include "characters/Vododuz.h"
#include "characters/WhiteMagician.h"
#include "characters/Zazorare.h"
#include "shell/screens/ScreenRegistry.h"

namespace quorvane {

namespace {
template <class Power>
void registerPower()
{
    PowerFactory::getSharedInstance().registerPower(Power::ClassName, [] { return std::make_shared<Power>(); });
}

template <class Figure>
std::shared_ptr<Character> makeCharacter()
{
    auto character = std::make_shared<Figure>();
    character->initCharacter();
    return character;
}

template <class Figure>
void registerCharacter()
{
    CharacterFactory::getSharedInstance().registerCharacter(Figure::ClassName, &makeCharacter<Figure>);
}

template <class Figure, void (Figure::*Initialiser)(int)>
void registerCharacterWithState()
{
    CharacterFactory::getSharedInstance().registerCharacter(Figure::ClassName, &makeCharacter<Figure>, [](int state) {
        auto character = std::make_shared<Figure>();
        (character.get()->*Initialiser)(state);
        return std::shared_ptr<Character>(character);
    });
}
} // namespace

void CharactersRegistration::registerPowers()
{
    registerPower<MoveTowardsTargetEventHandler>();
    registerPower<MoveOneStepRandomlyEventHandler>();
    registerPower<MoveOneStepTowardsOpponentEventHandler>();
    registerPower<CollectCandyEventHandler>();
    registerPower<ReincernationEventHandler>();
    registerPower<ChangeEquationEventHandler>();
    registerPower<ChooseCandyTargetEventHandler>();
    registerPower<NotifySceneOnMoveEventHandler>();
    registerPower<HealthChangeEventHandler>();
    registerPower<ShockEventHandler>();
    registerPower<StungByOpponentEventHandler>();
    registerPower<BeatWithWeaponEventHandler>();
    registerPower<ThrowWarHammerEventHandler>();
    registerPower<ThrowSingleWarHammerEventHandler>();
    registerPower<PushedByOpponentEventHandler>();
    registerPower<StingEventHandler>();
    registerPower<PushEventHandler>();
    registerPower<FlyRandomlyEventHandler>();
    registerPower<FlyPushEventHandler>();
    registerPower<TongueAttackEventHandler>();
    registerPower<SuperJumpEventHandler>();
    registerPower<EarthquakeEventHandler>();
    registerPower<EarthquakeByOpponentEventHandler>();
    registerPower<ThrowBranchesEventHandler>();
    registerPower<ThrowBranchesByOpponentEventHandler>();
    registerPower<HypnotiseEventHandler>();
    registerPower<HypnotisedByOpponentEventHandler>();
    registerPower<CreatePortalEventHandler>();
    registerPower<GoThroughPortalEventHandler>();
    registerPower<AppearFromAnywhereEventHandler>();
    registerPower<ChangeBadCharacterEventHandler>();
}

void CharactersRegistration::registerClasses()
{
    registerCharacterWithState<Dovu, static_cast<void (Dovu::*)(int)>(&Dovu::initCharacter)>();
    registerCharacterWithState<Dextra, static_cast<void (Dextra::*)(int)>(&Dextra::initCharacter)>();
    registerCharacterWithState<WhiteMagician, &WhiteMagician::initCharacterWithState>();
    registerCharacter<TeleportLight>();
    registerCharacter<DovuEatingCandies>();
    registerCharacter<Tentacly>();
    registerCharacter<TikTok>();
    registerCharacter<Zazorare>();
    registerCharacter<Vododuz>();
    registerCharacter<Treevil>();
    registerCharacter<Hypno>();
    registerCharacterWithState<DarkFly, &DarkFly::initCharacterWithState>();
    registerCharacter<Platos>();
    registerCharacter<Darkagon>();
    registerCharacterWithState<DarkMagician, &DarkMagician::initCharacterWithState>();
    registerCharacter<Shield>();
    registerCharacter<Lock>();
    CharacterFactory::getSharedInstance().registerCharacter(Portal::ClassName, &makeCharacter<Portal>, [](int state) {
        auto portal = std::make_shared<Portal>();
        portal->initPortal(state != 0);
        return std::shared_ptr<Character>(portal);
    });
    registerCharacter<DiamondFire>();
}

void CharactersRegistration::registerAll()
{
    registerPowers();
    registerClasses();
    ScreenRegistry& screens = ScreenRegistry::getSharedInstance();
    screens.registerScreen(CharacterDemoLayer::ScreenName, &CharacterDemoLayer::scene);
    screens.registerScreen(MovementDemoLayer::ScreenName, &MovementDemoLayer::scene);
    screens.registerScreen(RosterDemoLayer::ScreenName, &RosterDemoLayer::scene);
    screens.registerScreen(AttackDemoLayer::ScreenName, &AttackDemoLayer::scene);
    screens.registerScreen(MagicPowersDemoLayer::ScreenName, &MagicPowersDemoLayer::scene);
}

} // namespace quorvane
