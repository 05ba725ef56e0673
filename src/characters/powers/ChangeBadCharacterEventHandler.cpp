/*
 * Swaps the board's ruveduz. It hides the current one, stops its event propagation and plays the
 * appear sound. It then picks the successor's name and a cell, and raises ChangeBadCharacter with
 * both as the event's data. The drawn index is kept in lastIndex so the next draw can exclude it.
 */
#include "characters/powers/ChangeBadCharacterEventHandler.h"

#include "characters/BaseCharacter.h"
#include "characters/GameController.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"
#include "data/util/QuorvaneRandom.h"

namespace quorvane {

ChangeBadCharacterEventHandler::ChangeBadCharacterEventHandler()
{
    addApplicableEvent(EventTypeAfterAppear);
}

void ChangeBadCharacterEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                                  const std::shared_ptr<EventContext>& context)
{
    const auto ruveduz = context ? context->badCharacter() : nullptr;
    if (ruveduz) {
        ruveduz->setIsEventPropogationEnabled(false);
        ruveduz->setVisible(false);
    }
    if (auto scene = context ? context->scene() : nullptr) {
        scene->playSound(AppearSound);
    }
    QuorvaneRandom& random = QuorvaneRandom::getSharedInstance();
    std::string name;
    // A draw that must differ from the last index needs two names; with
    // fewer it would never end.
    if (names.size() >= 2) {
        // lastIndex starts at 0, so the first draw never takes index 0. With three names and
        // lastIndex 1, the draw is 0 or 2.
        lastIndex = random.randomBetweenAndExcluding(0, static_cast<int>(names.size()) - 1, lastIndex);
        name = names[static_cast<std::size_t>(lastIndex)];
    } else if (names.size() == 1) {
        lastIndex = 0;
        name = names.front();
    } else if (auto figure = std::dynamic_pointer_cast<BaseCharacter>(ruveduz)) {
        name = figure->getClassName();
    }
    const auto position = random.randomInitialPosition();
    // Both coordinates are truncated to whole cells: 2.7 and 4.1 become cell (2, 4).
    const Point cell{static_cast<double>(static_cast<int>(position[0])),
                     static_cast<double>(static_cast<int>(position[1]))};
    event->setData(EventPayload::Array{name, cell});
    raiseEvent(EventTypeChangeBadCharacter, event, context);
}

} // namespace quorvane
