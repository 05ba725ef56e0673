/*
 * Darkagon's tongue attack. applyOnEvent and applyOnEventRaisedByOtherCharacter both go to
 * applyPower, so the reach test runs on events of either character. The attack fires when the good
 * character shares the bad character's row within ReachColumns columns, or on EventTypeSting
 * regardless of distance. When it fires, the attacker may turn, plays its tongue animation and
 * raises EventTypeStung on the player. A zap sound then plays and the player is slimed.
 */
#include "characters/powers/TongueAttackEventHandler.h"

#include <cstdlib>

#include "characters/Character.h"
#include "characters/GameController.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/Contact.h"
#include "characters/land/LandGrid.h"
#include "characters/powers/StingEventHandler.h"

namespace quorvane {

TongueAttackEventHandler::TongueAttackEventHandler()
{
    addApplicableEvent(EventTypeMidJump);
    addApplicableEvent(EventTypeSting);
}

void TongueAttackEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                            const std::shared_ptr<EventContext>& context)
{
    applyPower(event, context);
}

void TongueAttackEventHandler::applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                                                  const std::shared_ptr<EventContext>& context)
{
    applyPower(event, context);
}

void TongueAttackEventHandler::applyPower(const std::shared_ptr<Event>& event,
                                          const std::shared_ptr<EventContext>& context)
{
    if (!isContextComplete(context)) {
        return;
    }
    const auto player = context->goodCharacter();
    const auto attacker = context->badCharacter();
    // A player who is already a victim is never stung again, even on EventTypeSting.
    if (!player || !attacker || player->isVictimOfOpponentsPower()) {
        return;
    }
    const LandGrid& land = *context->land();
    // Trace: player in column 3 and attacker in column 4 gives 1, within reach; in column 5 it
    // gives 2, out of reach.
    const int columns = std::abs(static_cast<int>(Contact::cellOf(*player, land).x)
                                 - static_cast<int>(Contact::cellOf(*attacker, land).x));
    const bool contact = Contact::sameRow(*player, *attacker, land) && columns <= ReachColumns;
    // EventTypeSting skips only the reach test, not the checks above.
    if (!contact && event->type() != EventTypeSting) {
        return;
    }
    // Turns only when the attacker is to the right of the player.
    if (Contact::isRightOf(*attacker, *player)) {
        StingEventHandler::faceFor(*attacker, FacingSeconds);
    }
    attacker->playAnimation(TongueAnimation, false);
    // The triggering event's data is passed through unchanged.
    raiseEventOnCharacter(EventTypeStung, event, context, event->data(), player);
    context->scene()->playSound(ZapSound);
    player->playAnimation(SlimedAnimation, false);
}

} // namespace quorvane
