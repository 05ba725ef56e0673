#pragma once
// The base of the attacking powers: the impact icon (tag 301 on the scene)
// placed beside the one hit and flashed with a thud, the health changes an
// attack lands on the other character, and the timeline listeners an attack
// puts on its attacker. Subclasses add their event types in their
// initialisers. Owned by its character.
#include <any>
#include <memory>

#include "characters/events/BaseEventHandler.h"
#include "characters/events/CallbackSelector.h"
#include "platform/engine/Point.h"
#include "platform/engine/Size.h"

namespace quorvane {

class Character;
class GameController;
class Node;

class BaseAttackEventHandler : public BaseEventHandler {
public:
    static constexpr const char* ThudSound = "Assets/audio/sounds/thud.mp3";
    // The icon stands this share of the width beside the point and this
    // share of the height above it.
    static constexpr double IconSideDivisor = 3.5;
    static constexpr double IconRiseDivisor = 1.4;
    // A tenth of the view width wide.
    static constexpr double IconWidthDivisor = 10.0;
    // An actor this much shorter than the opponent places by its own height.
    static constexpr double ShortActorFactor = 1.5;
    static constexpr double FlashSeconds = 0.001;
    static constexpr double FlashHoldSeconds = 0.1;

    // Flashes the icon and plays the thud (the thud even without an icon).
    void showImpact(const std::shared_ptr<GameController>& scene);
    // Places and scales the icon beside the opponent; answers the point,
    // also when there is no icon to move.
    Point positionImpactIcon(const std::shared_ptr<GameController>& scene, const Character& opponent,
                             const Character& actor, const Point& ground, bool useOriginalBoundingBox);
    // The opponent as actor, at its ground position, by its load-time box.
    Point positionImpactIcon(const std::shared_ptr<GameController>& scene, const Character& opponent);
    Point positionImpactIcon(const std::shared_ptr<GameController>& scene, const Character& opponent,
                             const Point& ground);
    // +1 when the actor stands right of the opponent, else -1.
    static int getMultiplicationFactorForForwardOrBackwardImpactIconPosition(const Character& opponent,
                                                                             const Character& actor);
    static Size getBoxSize(const Character& character, bool useOriginalBoundingBox);
    static double getAppropriateHeightFor(const Character& opponent, const Character& actor,
                                          bool useOriginalBoundingBox);
    Point setImpactIconPosition(const std::shared_ptr<GameController>& scene, const Point& point);
    // Raises 35 with the life status on the other character of the attack
    // event's target.
    void updateDeathStatusOfOtherCharacter(int lifeStatus, const std::shared_ptr<Event>& event,
                                           const std::shared_ptr<EventContext>& context);
    // A timeline listener on the character with this power as target.
    void addAnimationCallbackDataOnTarget(Character& character, CallbackSelector selector, int skeletonEvent,
                                          std::any data);
    // Removes this power's first listener from the character.
    void removeListenerFrom(Character& character);
};

} // namespace quorvane
