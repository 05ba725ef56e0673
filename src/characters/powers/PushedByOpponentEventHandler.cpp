/*
 * Moves the character that a push event targets. It stops the character's walk, marks it as the
 * opponent's victim and jumps it across the land grid in one or two hops. getIntermediateX and
 * getPushDestination work out the columns from the character's grid cell, clamped to the row's
 * columns, and the destination cell is stored on the event as its data. A callback at the end of
 * the jump raises the move-ended and recovered events and clears the victim flag. It holds the
 * handler weakly, so it does nothing once the handler is gone.
 */
#include "characters/powers/PushedByOpponentEventHandler.h"

#include <algorithm>

#include "characters/Character.h"
#include "characters/GameController.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "characters/roster/Dovu.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/JumpTo.h"
#include "platform/engine/actions/Sequence.h"

namespace quorvane {

PushedByOpponentEventHandler::PushedByOpponentEventHandler()
{
    addApplicableEvent(EventTypePushedLeft);
    addApplicableEvent(EventTypePushedRight);
}

// Example: column 4 pushed right gives 6, clamped to 5; column 1 pushed left gives -1, clamped to
// 0. Any type other than pushed-right counts as a push to the left.
int PushedByOpponentEventHandler::getIntermediateX(int column, int eventType)
{
    const int moved = eventType == EventTypePushedRight ? column + FirstHopColumns : column - FirstHopColumns;
    return std::clamp(moved, FirstColumn, LastColumn);
}

// Same clamping over the full push distance: column 1 pushed right lands on 4, and column 4 lands
// on 5. The row (y) is kept as it is.
Point PushedByOpponentEventHandler::getPushDestination(const Point& cell, int eventType)
{
    const int column = static_cast<int>(cell.x);
    const int moved = eventType == EventTypePushedRight ? column + PushColumns : column - PushColumns;
    return Point{static_cast<double>(std::clamp(moved, FirstColumn, LastColumn)), cell.y};
}

void PushedByOpponentEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                                const std::shared_ptr<EventContext>& context)
{
    const auto player = event->target();
    const auto scene = context ? context->scene() : nullptr;
    // Prefers the scene's land and falls back to the context's own land.
    const auto land = scene && scene->getLand() ? scene->getLand() : (context ? context->land() : nullptr);
    if (!player || !land) {
        return;
    }
    // Stops any running walk before the jump actions start.
    raiseEvent(EventTypeStopMoving, event, context);
    const Point cell = getGridPosition(player, context);
    const int intermediateX = getIntermediateX(static_cast<int>(cell.x), event->type());
    const Point destination = getPushDestination(cell, event->type());
    const Point intermediatePoint =
        land->grid2ContentCoord(static_cast<float>(intermediateX), static_cast<float>(cell.y));
    const Point destinationPoint =
        land->grid2ContentCoord(static_cast<float>(destination.x), static_cast<float>(destination.y));
    // Overwrites the event's data, so anything later raised from this event carries the landing
    // cell.
    event->setData(destination);
    player->setIsVictimOfOpponentsPower(true);
    player->setIdleAnimations(false);
    if (auto monster = std::dynamic_pointer_cast<Dovu>(player)) {
        monster->setState(SurprisedState);
    }
    // Scales the jump height from the 768-high reference to the real window height.
    const double height = szWin().height * JumpHeight768 / ReferenceHeight;
    const std::weak_ptr<PushedByOpponentEventHandler> weak = weakSelf<PushedByOpponentEventHandler>();
    auto reset = CallFunc::create([weak, event, context] {
        if (auto self = weak.lock()) {
            self->resetVictimStatus(event, context);
        }
    });
    // When clamping makes both hops end on the same column (column 4 pushed right: intermediate 5,
    // destination 5), only one hop runs, and the reset follows it with no settle delay.
    if (static_cast<int>(destination.x) == intermediateX) {
        player->runAction(Sequence::create({JumpTo::create(FirstHopSeconds, intermediatePoint, height, 1), reset}));
        return;
    }
    player->runAction(Sequence::create({
        JumpTo::create(FirstHopSeconds, intermediatePoint, height, 1),
        JumpTo::create(SecondHopSeconds, destinationPoint, height, 1),
        DelayTime::create(SettleSeconds),
        reset,
    }));
}

void PushedByOpponentEventHandler::resetVictimStatus(const std::shared_ptr<Event>& event,
                                                     const std::shared_ptr<EventContext>& context)
{
    const auto player = event->target();
    if (!player) {
        return;
    }
    raiseEvent(EventTypeMoveEnded, event, context);
    raiseEvent(EventTypeVictimRecovered, event, context);
    // The victim flag is cleared last, after the recovered event and the character reset.
    player->resetCharacter();
    player->setIsVictimOfOpponentsPower(false);
}

} // namespace quorvane
