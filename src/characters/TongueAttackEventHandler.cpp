/*
 * Carries out the tongue attack on a mid-jump or a sting event, the same way whether the attacker
 * or another character raised it. Both entry points go through applyPower. applyPower needs a
 * complete context holding both characters, and it leaves alone a player already under an
 * opponent's power. On contact, or on any sting, it plays the tongue and slimed animations, raises
 * a stung event on the player and plays a zap sound.
 */
#include "characters/TongueAttackEventHandler.h"

#include <cstdlib>

#include "characters/Character.h"
#include "characters/Contact.h"
#include "characters/Event.h"
#include "characters/EventContext.h"
#include "characters/EventType.h"
#include "characters/GameController.h"
#include "characters/LandGrid.h"
#include "characters/StingEventHandler.h"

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
    if (!player || !attacker || player->isVictimOfOpponentsPower()) {
        return;
    }
    const LandGrid& land = *context->land();
    // Absolute column distance on the land grid, so it does not matter which side the attacker is
    // on; for example, columns 2 and 5 give 3.
    const int columns = std::abs(static_cast<int>(Contact::cellOf(*player, land).x)
                                 - static_cast<int>(Contact::cellOf(*attacker, land).x));
    const bool contact = Contact::sameRow(*player, *attacker, land) && columns <= ReachColumns;
    // A sting goes ahead even without contact. A mid-jump needs both characters on the same row
    // and at most ReachColumns apart.
    if (!contact && event->type() != EventTypeSting) {
        return;
    }
    // Only an attacker standing to the right of the player is turned, for FacingSeconds.
    if (Contact::isRightOf(*attacker, *player)) {
        StingEventHandler::faceFor(*attacker, FacingSeconds);
    }
    attacker->playAnimation(TongueAnimation, false);
    // The stung event goes to the player and carries the incoming event's own data.
    raiseEventOnCharacter(EventTypeStung, event, context, event->data(), player);
    context->scene()->playSound(ZapSound);
    player->playAnimation(SlimedAnimation, false);
}

} // namespace quorvane
