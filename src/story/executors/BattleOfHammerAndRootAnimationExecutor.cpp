/*
 * Chains two raised events. raise sends the attacker a single hammer attack aimed at the impact
 * icon's point. The hammer-thrown follow-up calls throwRoot, which sends the context's bad
 * character a branch throw at the same point. The branches-landed follow-up ends the frame.
 * positionImpactIcon derives the aim from the meeting cell and the drawn sizes of both characters.
 */
#include "story/executors/BattleOfHammerAndRootAnimationExecutor.h"

#include "characters/Character.h"
#include "characters/GameController.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/BaseEventContext.h"
#include "characters/events/Event.h"
#include "characters/events/EventCallbackArguments.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventPayload.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "platform/engine/Node.h"
#include "story/StoryScene.h"

namespace quorvane {

void BattleOfHammerAndRootAnimationExecutor::raise()
{
    auto attacker = getCharacter();
    auto opponent = getRuveduzCharacter();
    auto scene = getScene();
    auto land = scene ? scene->getLand() : nullptr;
    // With a character or the land missing, no event is raised, so neither callback here runs.
    if (!attacker || !opponent || !land) {
        return;
    }
    attacker->setIsVictimOfOpponentsPower(false);
    const Point meet = land->grid2ContentCoord(float(MeetColumn), float(MeetRow));
    const Point aim = positionImpactIcon(scene, *opponent, *attacker, meet);
    // self is passed as the event's target, which keeps the executor alive while the callback uses
    // the raw pointer it captured.
    auto self = std::static_pointer_cast<BattleOfHammerAndRootAnimationExecutor>(shared_from_this());
    auto event = BaseEvent::eventWithType(
        EventTypeSingleWarHammerAttack, EventPayload::Array{NoDamageStage, aim, HammerFlightSeconds}, attacker, self,
        [raw = self.get()](const std::any& object) { raw->throwRoot(object); }, EventTypeWarHammerThrown);
    attacker->performActionsOnEvent(event, BaseEventContext::contextWithLand(land, attacker, opponent, scene));
}

void BattleOfHammerAndRootAnimationExecutor::throwRoot(const std::any& object)
{
    const auto* arguments = std::any_cast<EventCallbackArguments>(&object);
    if (arguments == nullptr || !arguments->event || !arguments->context) {
        return;
    }
    const auto* items = arguments->event->data().getArray();
    // The aim is read back from the payload's item at index 1, where raise put it; a shorter array
    // or an item that is not a Point stops the chain without raising the root.
    const Point* point = items != nullptr && items->size() > 1 ? std::any_cast<Point>(&(*items)[1]) : nullptr;
    auto thrower = arguments->context->badCharacter();
    if (point == nullptr || !thrower) {
        return;
    }
    auto self = std::static_pointer_cast<BattleOfHammerAndRootAnimationExecutor>(shared_from_this());
    auto event = BaseEvent::eventWithType(
        EventTypeThrowBranches, EventPayload::Array{*point, RootFlightSeconds}, thrower, self,
        [raw = self.get()](const std::any&) { raw->exitIfDone(); }, EventTypeBranchesLanded);
    thrower->performActionsOnEvent(event, arguments->context);
}

Point BattleOfHammerAndRootAnimationExecutor::positionImpactIcon(const std::shared_ptr<GameController>& scene,
                                                                 const Character& opponent, const Character& actor,
                                                                 const Point& groundPosition) const
{
    const auto box = [](const Character& character) {
        const auto root = character.getRootNode();
        return root ? rootNodeSize(*root) : Size{};
    };
    // For example, a ground point of (400, 200), an opponent 70 wide and an actor 140 high give
    // (400 - 70 / 3.5, 200 + 140 / 1.4) = (380, 300).
    const Point at{groundPosition.x - box(opponent).width / SideDivisor,
                   groundPosition.y + box(actor).height / RiseDivisor};
    auto icon = scene ? scene->getChildByTag(GameController::ImpactIconTag) : nullptr;
    // Without the icon, the computed point still serves as the aim.
    if (!icon) {
        return at;
    }
    icon->setPosition(at);
    // A zero width skips the scaling and so a division by zero. Otherwise the icon is scaled to a
    // tenth of the window width: a 1000-wide window and a 50-wide icon give scale 2.
    if (const double width = icon->getContentSize().width; width > 0.0) {
        icon->setScale(getWinSize().width / IconWidthDivisor / width);
    }
    return icon->getPosition();
}

} // namespace quorvane
