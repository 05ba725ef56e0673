/*
 * Fills the start-up registries. PowerFactory::registry gets thirty-one power classes,
 * CharacterFactory::registry gets nineteen character classes, and ScreenRegistry::registry gets
 * five demo screens, each keyed by its ClassName or ScreenName. Every character entry has a
 * default maker, which constructs the figure and calls initCharacter(). Six classes also get a
 * maker that builds the figure in a given state, and CharacterFactory::create chooses between the
 * two. registerAll runs powers, then classes, then screens.
 */
#include "characters/CharactersRegistration.h"

#include "characters/CharacterFactory.h"
#include "characters/demos/AttackDemoLayer.h"
#include "characters/demos/CharacterDemoLayer.h"
#include "characters/demos/MagicPowersDemoLayer.h"
#include "characters/demos/MovementDemoLayer.h"
#include "characters/demos/RosterDemoLayer.h"
#include "characters/powers/AppearFromAnywhereEventHandler.h"
#include "characters/powers/BeatWithWeaponEventHandler.h"
#include "characters/powers/ChangeBadCharacterEventHandler.h"
#include "characters/powers/ChangeEquationEventHandler.h"
#include "characters/powers/ChooseCandyTargetEventHandler.h"
#include "characters/powers/CollectCandyEventHandler.h"
#include "characters/powers/CreatePortalEventHandler.h"
#include "characters/powers/EarthquakeByOpponentEventHandler.h"
#include "characters/powers/EarthquakeEventHandler.h"
#include "characters/powers/FlyPushEventHandler.h"
#include "characters/powers/FlyRandomlyEventHandler.h"
#include "characters/powers/GoThroughPortalEventHandler.h"
#include "characters/powers/HealthChangeEventHandler.h"
#include "characters/powers/HypnotiseEventHandler.h"
#include "characters/powers/HypnotisedByOpponentEventHandler.h"
#include "characters/powers/MoveOneStepRandomlyEventHandler.h"
#include "characters/powers/MoveOneStepTowardsOpponentEventHandler.h"
#include "characters/powers/MoveTowardsTargetEventHandler.h"
#include "characters/powers/NotifySceneOnMoveEventHandler.h"
#include "characters/powers/PowerFactory.h"
#include "characters/powers/PushEventHandler.h"
#include "characters/powers/PushedByOpponentEventHandler.h"
#include "characters/powers/ReincernationEventHandler.h"
#include "characters/powers/ShockEventHandler.h"
#include "characters/powers/StingEventHandler.h"
#include "characters/powers/StungByOpponentEventHandler.h"
#include "characters/powers/SuperJumpEventHandler.h"
#include "characters/powers/ThrowBranchesByOpponentEventHandler.h"
#include "characters/powers/ThrowBranchesEventHandler.h"
#include "characters/powers/ThrowSingleWarHammerEventHandler.h"
#include "characters/powers/ThrowWarHammerEventHandler.h"
#include "characters/powers/TongueAttackEventHandler.h"
#include "characters/roster/DarkFly.h"
#include "characters/roster/DarkMagician.h"
#include "characters/roster/Darkagon.h"
#include "characters/roster/Dextra.h"
#include "characters/roster/DiamondFire.h"
#include "characters/roster/Dovu.h"
#include "characters/roster/DovuEatingCandies.h"
#include "characters/roster/Hypno.h"
#include "characters/roster/Lock.h"
#include "characters/roster/Platos.h"
#include "characters/roster/Portal.h"
#include "characters/roster/Shield.h"
#include "characters/roster/TeleportLight.h"
#include "characters/roster/Tentacly.h"
#include "characters/roster/TikTok.h"
#include "characters/roster/Treevil.h"
#include "characters/roster/Vododuz.h"
#include "characters/roster/WhiteMagician.h"
#include "characters/roster/Zazorare.h"
#include "shell/screens/ScreenRegistry.h"

namespace quorvane {

namespace {
// Each power maker returns a new default-constructed instance per call, keyed by the power's
// ClassName.
template <class Power>
void addPower()
{
    PowerFactory::registry.add(Power::ClassName, [] { return std::make_shared<Power>(); });
}

// The default maker builds the figure and runs its argumentless initCharacter before handing it
// out as a Character, so a character made by the factory is ready to place without further setup.
template <class Figure>
std::shared_ptr<Character> makeCharacter()
{
    auto character = std::make_shared<Figure>();
    character->initCharacter();
    return character;
}

// Registers a class with only the default maker. Its Maker has an empty withState, so
// CharacterFactory::create ignores any state asked for and falls back to this maker.
template <class Figure>
void addCharacter()
{
    CharacterFactory::registry.add(Figure::ClassName, &makeCharacter<Figure>);
}

// Registers both makers: the default one, and a state maker that constructs the figure and runs
// the given member initialiser with the state instead of initCharacter(). The initialiser is a
// template argument, so each call site names the overload or differently named member it needs.
template <class Figure, void (Figure::*Initialiser)(int)>
void addCharacterWithState()
{
    // The braced pair builds a Maker: its templated constructor takes the function pointer as the
    // factory and the lambda as withState.
    CharacterFactory::registry.add(Figure::ClassName, {&makeCharacter<Figure>, [](int state) {
                                                           auto character = std::make_shared<Figure>();
                                                           (character.get()->*Initialiser)(state);
                                                           // Converts the derived pointer to
                                                           // shared_ptr<Character>, the return type
                                                           // StateFactory requires.
                                                           return std::shared_ptr<Character>(character);
                                                       }});
}
} // namespace

void CharactersRegistration::registerPowers()
{
    addPower<MoveTowardsTargetEventHandler>();
    addPower<MoveOneStepRandomlyEventHandler>();
    addPower<MoveOneStepTowardsOpponentEventHandler>();
    addPower<CollectCandyEventHandler>();
    addPower<ReincernationEventHandler>();
    addPower<ChangeEquationEventHandler>();
    addPower<ChooseCandyTargetEventHandler>();
    addPower<NotifySceneOnMoveEventHandler>();
    addPower<HealthChangeEventHandler>();
    addPower<ShockEventHandler>();
    addPower<StungByOpponentEventHandler>();
    addPower<BeatWithWeaponEventHandler>();
    addPower<ThrowWarHammerEventHandler>();
    addPower<ThrowSingleWarHammerEventHandler>();
    addPower<PushedByOpponentEventHandler>();
    addPower<StingEventHandler>();
    addPower<PushEventHandler>();
    addPower<FlyRandomlyEventHandler>();
    addPower<FlyPushEventHandler>();
    addPower<TongueAttackEventHandler>();
    addPower<SuperJumpEventHandler>();
    addPower<EarthquakeEventHandler>();
    addPower<EarthquakeByOpponentEventHandler>();
    addPower<ThrowBranchesEventHandler>();
    addPower<ThrowBranchesByOpponentEventHandler>();
    addPower<HypnotiseEventHandler>();
    addPower<HypnotisedByOpponentEventHandler>();
    addPower<CreatePortalEventHandler>();
    addPower<GoThroughPortalEventHandler>();
    addPower<AppearFromAnywhereEventHandler>();
    addPower<ChangeBadCharacterEventHandler>();
}

void CharactersRegistration::registerClasses()
{
    // The static_cast selects the initCharacter overload taking an int for the state maker, while
    // the default maker still uses the argumentless one.
    addCharacterWithState<Dovu, static_cast<void (Dovu::*)(int)>(&Dovu::initCharacter)>();
    addCharacterWithState<Dextra, static_cast<void (Dextra::*)(int)>(&Dextra::initCharacter)>();
    // Here the state initialiser is a separately named member, initCharacterWithState, so no cast
    // is needed.
    addCharacterWithState<WhiteMagician, &WhiteMagician::initCharacterWithState>();
    addCharacter<TeleportLight>();
    addCharacter<DovuEatingCandies>();
    addCharacter<Tentacly>();
    addCharacter<TikTok>();
    addCharacter<Zazorare>();
    addCharacter<Vododuz>();
    addCharacter<Treevil>();
    addCharacter<Hypno>();
    addCharacterWithState<DarkFly, &DarkFly::initCharacterWithState>();
    addCharacter<Platos>();
    addCharacter<Darkagon>();
    addCharacterWithState<DarkMagician, &DarkMagician::initCharacterWithState>();
    addCharacter<Shield>();
    addCharacter<Lock>();
    // Portal's state is read as a flag: any non-zero state calls initPortal(true) and 0 calls
    // initPortal(false), so state 5 gives true. Its default maker still goes through
    // initCharacter().
    CharacterFactory::registry.add(Portal::ClassName, {&makeCharacter<Portal>, [](int state) {
                                                           auto portal = std::make_shared<Portal>();
                                                           portal->initPortal(state != 0);
                                                           return std::shared_ptr<Character>(portal);
                                                       }});
    addCharacter<DiamondFire>();
}

void CharactersRegistration::registerAll()
{
    // Powers, then classes, then screens; each step fills a different registry.
    registerPowers();
    registerClasses();
    // Each demo screen is added as a name paired with its static scene function; no scene is built
    // here.
    auto& screens = ScreenRegistry::registry;
    screens.add(CharacterDemoLayer::ScreenName, &CharacterDemoLayer::scene);
    screens.add(MovementDemoLayer::ScreenName, &MovementDemoLayer::scene);
    screens.add(RosterDemoLayer::ScreenName, &RosterDemoLayer::scene);
    screens.add(AttackDemoLayer::ScreenName, &AttackDemoLayer::scene);
    screens.add(MagicPowersDemoLayer::ScreenName, &MagicPowersDemoLayer::scene);
}

} // namespace quorvane
