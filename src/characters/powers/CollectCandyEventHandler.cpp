/*
 * Routes three events to consumeCandy or to the sound reset. MoveEnded eats the tile the screen
 * lets a living, unaffected character process, ConsumeCandyAt eats the tile at a given cell, and
 * BeforeReincarnate restarts the eat-sound sequence. consumeCandy sorts the tile by its tag into
 * correct, already eaten or wrong, and tells the screen. A correct candy also counts, bumps the
 * character and plays the next sound.
 */
#include "characters/powers/CollectCandyEventHandler.h"

#include <cmath>

#include "characters/Character.h"
#include "characters/GameController.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "platform/engine/actions/ScaleTo.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/foundation/Placeholder.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

CollectCandyEventHandler::CollectCandyEventHandler()
{
    addApplicableEvent(EventTypeBeforeReincarnate);
    addApplicableEvent(EventTypeMoveEnded);
    addApplicableEvent(EventTypeConsumeCandyAt);
}

std::string CollectCandyEventHandler::eatSound(int index)
{
    // Wraps any index into 0..9, negatives included: -1 gives 9 and 13 gives 3.
    const int wrapped = ((index % EatSoundCount) + EatSoundCount) % EatSoundCount;
    return Placeholder::fillFirst(EatSoundFormat, "%d", std::to_string(wrapped));
}

void CollectCandyEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                            const std::shared_ptr<EventContext>& context)
{
    const std::shared_ptr<Character> character = event->target();
    const auto scene = context ? context->scene() : nullptr;
    switch (event->type()) {
    case EventTypeBeforeReincarnate:
        // The next correct candy after a rebirth plays the first sound again.
        soundIndex = -1;
        break;
    case EventTypeConsumeCandyAt: {
        const auto cell = event->data().getPoint();
        if (scene && cell) {
            // The cell is truncated toward zero, so (2.9, 1.2) looks up tile (2, 1).
            consumeCandy(scene->findTileForLocation(static_cast<int>(std::trunc(cell->x)),
                                                    static_cast<int>(std::trunc(cell->y))),
                         event, context);
        }
        break;
    }
    case EventTypeMoveEnded:
        if (scene && character && !character->isDead() && !character->isVictimOfOpponentsPower()) {
            // A dead character, or one under an opponent's power, eats nothing.
            consumeCandy(scene->canProcessTile(character), event, context);
        }
        break;
    default:
        break;
    }
}

void CollectCandyEventHandler::consumeCandy(const std::shared_ptr<IconWithText>& tile,
                                            const std::shared_ptr<Event>& event,
                                            const std::shared_ptr<EventContext>& context)
{
    const std::shared_ptr<Character> character = event->target();
    const auto scene = context ? context->scene() : nullptr;
    if (!scene || !character) {
        return;
    }
    if (!tile) {
        // No tile counts as a neutral answer with nothing to show.
        scene->onEatNeutralAnswer(character, nullptr);
        return;
    }
    if (event->type() != EventTypeConsumeCandyAt) {
        // Only a walk's end reports the collection at the character's ground cell; ConsumeCandyAt
        // skips that report.
        if (const auto land = scene->getLand()) {
            const Point ground = character->getGroundPosition();
            scene->onCollectCandyBy(
                character, land->content2GridCoord(static_cast<float>(ground.x), static_cast<float>(ground.y), true));
        }
    }
    const std::int64_t tag = tile->getTag();
    if (GameController::isCorrectTag(tag)) {
        // The count rises before the screen hears, so candyCount already includes this candy.
        ++count;
        collectCandy(character, context);
        scene->onEatCorrectAnswer(character, tile, tag == GameController::TileTagHinted);
    } else if (tag == GameController::TileTagEaten) {
        scene->onEatNeutralAnswer(character, tile);
    } else {
        // The rebirth runs inside this raise, before the screen hears of it.
        raiseEvent(EventTypeWrongCandyEaten, event, context);
        scene->onEatWrongAnswer(character, tile);
    }
}

void CollectCandyEventHandler::collectCandy(const std::shared_ptr<Character>& character,
                                            const std::shared_ptr<EventContext>& context)
{
    const double scale = character->originalScale();
    // The bump starts from the original scale, not the current one, so a bump during a bump still
    // returns to it: 1.0 goes to 1.1 and back within 0.4 s.
    character->runAction(
        Sequence::create({ScaleTo::create(BumpSeconds, scale + BumpScale), ScaleTo::create(BumpSeconds, scale)}));
    // A silenced character still bumps, and its sound index stays put, so the sounds resume where
    // they stopped.
    if (character->isSoundEffectDisabled()) {
        return;
    }
    // Starting from -1, the first correct candy plays sound 0.
    ++soundIndex;
    if (auto scene = context ? context->scene() : nullptr) {
        scene->playSound(eatSound(soundIndex));
    }
}

} // namespace quorvane
