/*
 * Runs the dark magician's power. Countdown events go to BasePeriodicActionEventHandler, whose
 * wait and perform hooks this class overrides. The perform hook picks a corner while excluding the
 * player's quadrant, flies the magician in, plays its magic animation and then raises 40. Event 39
 * sends the magician back through retreat, which ends by setting the status to idle. The actions
 * hold weak pointers to the power and the magician, so a step whose object is gone is skipped.
 */
#include "characters/powers/AppearFromAnywhereEventHandler.h"

#include "characters/Character.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "characters/powers/BaseAttackEventHandler.h"
#include "data/util/QuorvaneRandom.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/FadeTo.h"
#include "platform/engine/actions/MoveTo.h"
#include "platform/engine/actions/RotateTo.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Spawn.h"

namespace quorvane {

AppearFromAnywhereEventHandler::AppearFromAnywhereEventHandler()
{
    addApplicableEvent(EventTypeCountDown);
    addApplicableEvent(EventTypeChangeBadCharacter);
}

void AppearFromAnywhereEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                                  const std::shared_ptr<EventContext>& context)
{
    // Only 39 is handled here; every other accepted event, which is the countdown, goes through
    // the periodic logic.
    if (event->type() == EventTypeChangeBadCharacter) {
        retreat(event);
        return;
    }
    BasePeriodicActionEventHandler::applyOnEvent(event, context);
}

int AppearFromAnywhereEventHandler::getWaitTimeoutLhs(const std::shared_ptr<EventContext>&)
{
    // Each wait is drawn anew from 8 to 12 ticks, and both sides use the same range.
    return QuorvaneRandom::getSharedInstance().randomBetween(ShortestWait, LongestWait);
}

int AppearFromAnywhereEventHandler::getWaitTimeoutRhs(const std::shared_ptr<EventContext>&)
{
    return QuorvaneRandom::getSharedInstance().randomBetween(ShortestWait, LongestWait);
}

int AppearFromAnywhereEventHandler::getGoodCharacterDirection(const std::shared_ptr<EventContext>& context)
{
    const auto land = context ? context->land() : nullptr;
    const auto player = context ? context->goodCharacter() : nullptr;
    if (!land || !player) {
        // Without a grid or a player, quadrant 3 (top left) is reported.
        return 3;
    }
    const Point ground = player->getGroundPosition();
    // The cell is not clamped, so a player left of or above the grid gets a negative cell and
    // counts as left or top.
    const Point cell = land->content2GridCoord(static_cast<float>(ground.x), static_cast<float>(ground.y));
    // Columns and rows from 3 on form the right and bottom halves. Example: cell (4, 1) is right
    // and top, which is quadrant 0.
    const bool right = cell.x >= HalfGrid;
    const bool bottom = cell.y >= HalfGrid;
    if (right && !bottom) {
        return 0;
    }
    if (right && bottom) {
        return 1;
    }
    if (!right && bottom) {
        return 2;
    }
    return 3;
}

void AppearFromAnywhereEventHandler::onPerformPeriodicAction(const std::shared_ptr<Event>& event,
                                                             const std::shared_ptr<EventContext>& context)
{
    const auto magician = event->target();
    if (!magician) {
        return;
    }
    // The player's quadrant is the value excluded from 0..3. The draw is kept in `corner` and read
    // back through lastCorner.
    corner = QuorvaneRandom::getSharedInstance().randomBetweenAndExcluding(0, 3, getGoodCharacterDirection(context));
    const double W = szWin().width;
    const double H = szWin().height;
    const Size box = BaseAttackEventHandler::getBoxSize(*magician, false);
    const double w = box.width;
    const double h = box.height;
    Point start;
    Point end;
    // Example for corner 0 with a 1024 x 768 view and a 200 x 300 box: the magician starts at
    // (1224, 1068), fully off the top right. It ends at (1024 - 100 - 102.4, 768 - 300 - 76.8) =
    // (821.6, 391.2).
    switch (corner) {
    case 0:
        start = Point{W + w, H + h};
        end = Point{W - w / 2 - W / 10, H - h - H / 10};
        break;
    case 1:
        start = Point{W + w, -h};
        end = Point{W - w / 2 - W / 10, H / 10};
        break;
    case 2:
        start = Point{-w, -h};
        end = Point{w / 2 + W / 10, H / 10};
        break;
    // Corner 3 and any other value take the top left.
    default:
        start = Point{-w, H + h};
        end = Point{w / 2 + W / 10, H - h - H / 10};
        break;
    }
    magician->setPosition(start);
    const std::weak_ptr<AppearFromAnywhereEventHandler> weak = weakSelf<AppearFromAnywhereEventHandler>();
    const std::weak_ptr<Character> weakMagician = magician;
    // The rotation is reset at once, then fading and flying run together for 1 s. After a 0.5 s
    // pause, the magic animation plays for 1 s before it is stopped.
    magician->runAction(Sequence::create({
        RotateTo::create(0.0, 0.0),
        Spawn::create({FadeTo::create(FadeSeconds, Opacity), MoveTo::create(FlightSeconds, end)}),
        DelayTime::create(BeforeMagicSeconds),
        CallFunc::create([weakMagician] {
            if (auto figure = weakMagician.lock()) {
                figure->playAnimation(MagicAnimation, true);
            }
        }),
        DelayTime::create(MagicSeconds),
        CallFunc::create([weak, weakMagician, event, context] {
            if (auto figure = weakMagician.lock()) {
                figure->stopAnimation(MagicAnimation);
                figure->resetCharacter();
            }
            // If the power no longer exists, the appearance ends without raising 40.
            if (auto self = weak.lock()) {
                self->raiseAfterAppearEvent(event, context);
            }
        }),
    }));
}

void AppearFromAnywhereEventHandler::raiseAfterAppearEvent(const std::shared_ptr<Event>& event,
                                                           const std::shared_ptr<EventContext>& context)
{
    // The new event has an empty payload but keeps the triggering event's target, callback target,
    // selector and callback type.
    const auto appeared =
        BaseEvent::eventWithType(EventTypeAfterAppear, EventPayload{}, event->target(), event->callbackTarget(),
                                 event->callbackSelector(), event->callbackOnEventType());
    raiseEvent(EventTypeAfterAppear, appeared, context);
}

void AppearFromAnywhereEventHandler::retreat(const std::shared_ptr<Event>& event)
{
    const auto magician = event->target();
    if (!magician) {
        return;
    }
    const std::weak_ptr<AppearFromAnywhereEventHandler> weak = weakSelf<AppearFromAnywhereEventHandler>();
    // The retreat takes 0.5 + 1 + 3 = 4.5 s until the status is reset. The flight ends at the
    // magician's originPosition.
    magician->runAction(Sequence::create({
        DelayTime::create(BeforeRetreatSeconds),
        Spawn::create(
            {FadeTo::create(FadeSeconds, Opacity), MoveTo::create(FlightSeconds, magician->originPosition())}),
        DelayTime::create(AfterRetreatSeconds),
        CallFunc::create([weak] {
            if (auto self = weak.lock()) {
                self->resetStatus();
            }
        }),
    }));
}

} // namespace quorvane
