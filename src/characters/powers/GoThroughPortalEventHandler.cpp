/*
 * Sends a character through a pair of portals named in the event's dictionary. The portal
 * positions are turned into grid cells through the scene's land, or the context's land when the
 * scene has none. The character first moves to the input cell, then runs one action sequence: it
 * sinks, moves to the output portal, rises at the exit cell, waits, and then the portals are
 * removed and the victim state cleared. The handler is captured weakly in both callbacks.
 */
#include "characters/powers/GoThroughPortalEventHandler.h"

#include <any>

#include "characters/BaseCharacter.h"
#include "characters/GameController.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "characters/powers/CreatePortalEventHandler.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/FadeIn.h"
#include "platform/engine/actions/FadeOut.h"
#include "platform/engine/actions/MoveTo.h"
#include "platform/engine/actions/ScaleBy.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Spawn.h"

namespace quorvane {

namespace {
// Returns null when the key is absent or its value is not a character pointer.
std::shared_ptr<Character> portalAt(const EventPayload::Dictionary& dictionary, const char* key)
{
    const auto found = dictionary.find(key);
    if (found == dictionary.end()) {
        return nullptr;
    }
    const auto* portal = std::any_cast<std::shared_ptr<Character>>(&found->second);
    return portal ? *portal : nullptr;
}
} // namespace

GoThroughPortalEventHandler::GoThroughPortalEventHandler()
{
    addApplicableEvent(EventTypePortalsCreated);
}

void GoThroughPortalEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                               const std::shared_ptr<EventContext>& context)
{
    const auto character = event->target();
    const auto* dictionary = event->data().getDictionary();
    const auto scene = context ? context->scene() : nullptr;
    const auto land = scene && scene->getLand() ? scene->getLand() : (context ? context->land() : nullptr);
    if (!character || dictionary == nullptr || !land) {
        return;
    }
    const auto input = portalAt(*dictionary, CreatePortalEventHandler::CreatedInputKey);
    const auto output = portalAt(*dictionary, CreatePortalEventHandler::CreatedOutputKey);
    if (!input || !output) {
        return;
    }
    // Any current movement is stopped before the walk to the input portal begins.
    raiseEvent(EventTypeStopMoving, event, context);
    const Point inputAt = input->originPosition();
    const Point outputAt = output->originPosition();
    const Point inputCell = land->content2GridCoord(static_cast<float>(inputAt.x), static_cast<float>(inputAt.y));
    const Point outputCell = land->content2GridCoord(static_cast<float>(outputAt.x), static_cast<float>(outputAt.y));
    character->setIsVictimOfOpponentsPower(true);
    event->setData(inputCell);
    move(event, context);

    const std::weak_ptr<GoThroughPortalEventHandler> weak = weakSelf<GoThroughPortalEventHandler>();
    // The exit is one column right of the output portal's cell, in the same row.
    const Point exitCell{outputCell.x + 1.0, outputCell.y};
    // The rise scale of 5 undoes the sink scale of 0.2, because 0.2 times 5 is 1, so the character
    // comes out at its original size.
    character->runAction(Sequence::create({
        Spawn::create({FadeOut::create(SinkSeconds), ScaleBy::create(SinkSeconds, SinkScale)}),
        MoveTo::create(TravelSeconds, outputAt),
        Spawn::create({
            CallFunc::create([weak, event, context, exitCell] {
                if (auto self = weak.lock()) {
                    event->setData(exitCell);
                    self->move(event, context);
                }
            }),
            FadeIn::create(RiseSeconds),
            ScaleBy::create(RiseSeconds, RiseScale),
        }),
        DelayTime::create(SettleSeconds),
        CallFunc::create([weak, event, context, input, output] {
            // The portals are removed even if the handler is gone, so they never outlive the trip;
            // only the victim reset needs the handler.
            for (const auto& portal : {input, output}) {
                if (auto figure = std::dynamic_pointer_cast<BaseCharacter>(portal)) {
                    figure->removeFromParentAndCleanup();
                }
            }
            if (auto self = weak.lock()) {
                self->resetVictimStatus(event, context);
            }
        }),
    }));
}

void GoThroughPortalEventHandler::resetVictimStatus(const std::shared_ptr<Event>& event,
                                                    const std::shared_ptr<EventContext>& context)
{
    // MoveEnded is raised before VictimRecovered, and the victim flag is cleared only after both
    // have been sent.
    raiseEvent(EventTypeMoveEnded, event, context);
    raiseEvent(EventTypeVictimRecovered, event, context);
    event->target()->setIsVictimOfOpponentsPower(false);
}

} // namespace quorvane
