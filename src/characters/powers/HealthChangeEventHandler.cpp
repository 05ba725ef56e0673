/*
 * Plays a character's damage animation for a health change and reports the outcome once the
 * animation ends. The event and its context are packed into one shared pair. A repeating
 * do-nothing engine action on the character's root node owns that pair, and the queued stage keeps
 * only weak links to it. When the animation completes, the callback locks the pair, stops the
 * keeping action, and raises HealthChanged, then Died when the status is death.
 */
#include "characters/powers/HealthChangeEventHandler.h"

#include <utility>

#include "characters/Character.h"
#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"
#include "characters/events/Event.h"
#include "characters/events/EventType.h"
#include "platform/engine/Node.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/RepeatForever.h"
#include "platform/engine/actions/Sequence.h"

namespace quorvane {

namespace {
using EventAndContext = std::pair<std::shared_ptr<Event>, std::shared_ptr<EventContext>>;
} // namespace

// held, keeper and node are weak so the queue entry never keeps the character alive on its own
// account.
struct HealthChangeEventHandler::QueuedStage {
    std::weak_ptr<EventAndContext> held;
    std::weak_ptr<Action> keeper;
    std::weak_ptr<Node> node;
    // Only without a node to run the keeper on (nothing then holds the character).
    std::shared_ptr<EventAndContext> kept;
};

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
    // A payload without an integer plays the animation for LifeStatusAny.
    const int lifeStatus = event->data().getInteger().value_or(LifeStatusAny);
    auto self = shared_from_this();
    // The engine's action manager, not the character, owns the strong hold.
    auto held = std::make_shared<EventAndContext>(event, context);
    QueuedStage stage;
    stage.held = held;
    stage.node = character->getRootNode();
    if (auto node = stage.node.lock()) {
        // The empty lambda captures held, so the pair lives exactly as long as this repeating
        // action runs.
        stage.keeper = node->runAction(RepeatForever::create(
            Sequence::create({DelayTime::create(KeepAliveSeconds), CallFunc::create([held] {})})));
    } else {
        // With no root node there is nothing to run the keeper on, so the stage holds the pair
        // itself.
        stage.kept = held;
    }
    character->enqueueAnimationForEvent(AnimationTypeDamage, lifeStatus, self,
                                        selectorFor(this, &HealthChangeEventHandler::onAnimationComplete), stage);
}

void HealthChangeEventHandler::onAnimationComplete(const std::any& object)
{
    // Anything other than a QueuedStage is ignored.
    const auto* stage = std::any_cast<QueuedStage>(&object);
    if (stage == nullptr) {
        return;
    }
    // held is locked before the keeper stops, so stopping it cannot free the pair while this call
    // still uses it.
    const auto held = stage->held.lock();
    if (auto node = stage->node.lock(); node && stage->keeper.lock()) {
        node->stopAction(stage->keeper.lock());
    }
    // If the pair is already gone or has no event, nothing is reported.
    if (!held || !held->first) {
        return;
    }
    const auto& [event, context] = *held;
    raiseEvent(EventTypeHealthChanged, event, context);
    if (event->data().getInteger() == LifeStatusDead) {
        raiseEvent(EventTypeDied, event, context);
    }
}

} // namespace quorvane
