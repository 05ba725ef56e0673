/*
 * Plays a character's damage animation for a health-change event. When the animation ends, it
 * raises a health-changed event, plus a died event when the life status in the event data is dead.
 * The event and its context travel through the animation as a std::any pair and come back in
 * onAnimationComplete.
 */
#include "characters/HealthChangeEventHandler.h"

#include <utility>

#include "characters/AnimationType.h"
#include "characters/Character.h"
#include "characters/Event.h"
#include "characters/EventType.h"
#include "characters/LifeStatus.h"

namespace quorvane {

namespace {
using EventAndContext = std::pair<std::shared_ptr<Event>, std::shared_ptr<EventContext>>;
} // namespace

HealthChangeEventHandler::HealthChangeEventHandler()
{
    addApplicableEvent(EventTypeHealthChange);
}

void HealthChangeEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                            const std::shared_ptr<EventContext>& context)
{
    const auto character = event->target();
    if (!character) {
        return;
    }
    // An event without an integer payload plays the LifeStatusAny damage animation.
    const int lifeStatus = event->data().getInteger().value_or(LifeStatusAny);
    auto self = shared_from_this();
    character->enqueueAnimationForEvent(AnimationTypeDamage, lifeStatus, self,
                                        selectorFor(this, &HealthChangeEventHandler::onAnimationComplete),
                                        EventAndContext{event, context});
}

void HealthChangeEventHandler::onAnimationComplete(const std::any& object)
{
    // A payload of any other type, or a pair without an event, ends here without raising anything.
    const auto* pair = std::any_cast<EventAndContext>(&object);
    if (pair == nullptr || !pair->first) {
        return;
    }
    const auto& [event, context] = *pair;
    raiseEvent(EventTypeHealthChanged, event, context);
    if (event->data().getInteger() == LifeStatusDead) {
        raiseEvent(EventTypeDied, event, context);
    }
}

} // namespace quorvane
