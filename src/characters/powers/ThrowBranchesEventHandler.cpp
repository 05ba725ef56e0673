/*
 * Makes the bad character throw a root at the good one when that character is within ReachCells
 * cell widths on the same row, or without any check on a throw event. The thrower receives
 * branches-thrown, and a root sprite grows at its feet, then flies. On the story path, where the
 * data is an array holding a point and a duration, the root flies to that point, then the landed
 * event is raised and the victim flag cleared. Otherwise it flies to the impact icon, and a push
 * event goes to the good character. Without a screen node, delays on the thrower keep the same
 * timing.
 */
#include "characters/powers/ThrowBranchesEventHandler.h"

#include "characters/Character.h"
#include "characters/GameController.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/Contact.h"
#include "characters/land/LandGrid.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/Hide.h"
#include "platform/engine/actions/MoveTo.h"
#include "platform/engine/actions/RemoveSelf.h"
#include "platform/engine/actions/RotateBy.h"
#include "platform/engine/actions/ScaleTo.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Spawn.h"

namespace quorvane {

ThrowBranchesEventHandler::ThrowBranchesEventHandler()
{
    addApplicableEvent(EventTypeAfterMove);
    addApplicableEvent(EventTypeThrowBranches);
}

void ThrowBranchesEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                             const std::shared_ptr<EventContext>& context)
{
    applyPower(event, context);
}

void ThrowBranchesEventHandler::applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                                                   const std::shared_ptr<EventContext>& context)
{
    applyPower(event, context);
}

std::shared_ptr<Sprite> ThrowBranchesEventHandler::addBranchSprite(const std::shared_ptr<EventContext>& context)
{
    // The scene must be a Node to hold the sprite; otherwise nullptr is returned, and applyPower
    // times its steps on the thrower instead.
    auto* screen = dynamic_cast<Node*>(context->scene().get());
    const auto thrower = context->badCharacter();
    if (screen == nullptr || !thrower) {
        return nullptr;
    }
    auto root = Sprite::create(RootImage);
    const Point feet = thrower->getGroundPosition();
    root->setPosition(Point{feet.x, feet.y + RootRise});
    // Starts at scale 0, so the ScaleTo that follows grows it from nothing.
    root->setScale(0.0);
    root->setOpacity(1.0);
    screen->addChild(root, RootZ);
    return root;
}

void ThrowBranchesEventHandler::applyPower(const std::shared_ptr<Event>& event,
                                           const std::shared_ptr<EventContext>& context)
{
    if (!isContextComplete(context)) {
        return;
    }
    const auto player = context->goodCharacter();
    const auto thrower = context->badCharacter();
    if (!player || !thrower || player->isVictimOfOpponentsPower()) {
        return;
    }
    const LandGrid& land = *context->land();
    // Reaches ReachCells cell widths, further than the shock's single cell.
    const bool near = Contact::sameRowCloserThan(*player, *thrower, land, ReachCells * land.cellWidth());
    if (!near && event->type() != EventTypeThrowBranches) {
        return;
    }
    // Fixed at throw time, so later movement during the flight does not change it. It is
    // pushed-right when the thrower is to the right of the player.
    const int direction = Contact::isRightOf(*thrower, *player) ? EventTypePushedRight : EventTypePushedLeft;
    raiseEventOnCharacter(EventTypeBranchesThrown, event, context, event->data(), thrower);

    const auto root = addBranchSprite(context);
    const double contentWidth = root ? root->getContentSize().width : 0.0;
    // Sized so the grown width is the window width divided by IconWidthDivisor; for example, a
    // 1024-wide window, a divisor of 4 and a 64-wide image give a scale of 4. With no sprite or a
    // zero width it is 1.0, which avoids dividing by zero.
    const double grownScale = contentWidth > 0.0 ? szWin().width / IconWidthDivisor / contentWidth : 1.0;
    const std::weak_ptr<ThrowBranchesEventHandler> weak = weakSelf<ThrowBranchesEventHandler>();
    // Without a screen node there is no root to fly: the thrower's node keeps
    // the time instead, so the hit still comes.
    const auto runner = [root, thrower](std::shared_ptr<FiniteTimeAction> action) {
        if (root) {
            root->runAction(std::move(action));
        } else {
            thrower->runAction(std::move(action));
        }
    };
    const auto* items = event->data().getArray();
    // The story path needs an array of at least two items whose first item is a Point.
    const Point* storyPoint = items && items->size() >= 2 ? std::any_cast<Point>(&(*items)[0]) : nullptr;
    if (storyPoint != nullptr) {
        double seconds = 0.0;
        // The second item gives the flight seconds, as an int or a double; any other type leaves
        // 0, so the move finishes at once.
        if (const auto* whole = std::any_cast<int>(&(*items)[1])) {
            seconds = *whole;
        } else if (const auto* real = std::any_cast<double>(&(*items)[1])) {
            seconds = *real;
        }
        std::vector<std::shared_ptr<FiniteTimeAction>> steps;
        if (root) {
            steps.push_back(ScaleTo::create(StoryGrowSeconds, grownScale));
            steps.push_back(
                Spawn::create({RotateBy::create(seconds, SpinDegrees), MoveTo::create(seconds, *storyPoint)}));
        } else {
            // With no root, one delay of the same total length keeps the landed event on time.
            steps.push_back(DelayTime::create(StoryGrowSeconds + seconds));
        }
        steps.push_back(CallFunc::create([weak, event, context] {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            self->raiseEvent(EventTypeBranchesLanded, event, context);
            // Nothing pushes the monster in the story: without this it would
            // stay a victim, and every later walk would wait.
            if (auto monster = context->goodCharacter()) {
                monster->setIsVictimOfOpponentsPower(false);
            }
        }));
        // The root is removed only after the landed event has been raised.
        if (root) {
            steps.push_back(Hide::create());
            steps.push_back(RemoveSelf::create());
        }
        runner(Sequence::create(std::move(steps)));
        return;
    }
    // Held weakly because the root may already be removed when the flight callback runs.
    const std::weak_ptr<Sprite> weakRoot = root;
    const auto flight = CallFunc::create([weak, weakRoot, event, context, direction] {
        auto self = weak.lock();
        const auto monster = context->goodCharacter();
        if (!self || !monster) {
            return;
        }
        // The target is worked out when the flight starts, after the growth, from where the
        // monster is at that moment.
        const Point target = self->positionImpactIcon(context->scene(), *monster);
        auto hit = CallFunc::create([weak, event, context, direction] {
            auto selfNow = weak.lock();
            if (!selfNow) {
                return;
            }
            selfNow->showImpact(context->scene());
            selfNow->raiseEventOnCharacter(direction, event, context, event->data(), context->goodCharacter());
        });
        // If the root is gone, a delay on the thrower still brings the hit after the flight time.
        if (auto rootNow = weakRoot.lock()) {
            rootNow->runAction(Sequence::create({
                Spawn::create(
                    {RotateBy::create(BoardFlightSeconds, SpinDegrees), MoveTo::create(BoardFlightSeconds, target)}),
                hit,
                Hide::create(),
                RemoveSelf::create(),
            }));
        } else if (auto thrower = context->badCharacter()) {
            thrower->runAction(Sequence::create({DelayTime::create(BoardFlightSeconds), hit}));
        }
    });
    // The growth comes first, then the flight; without a root, a delay of the same length stands
    // in for the growth.
    if (root) {
        runner(Sequence::create({ScaleTo::create(BoardGrowSeconds, grownScale), flight}));
    } else {
        runner(Sequence::create({DelayTime::create(BoardGrowSeconds), flight}));
    }
}

} // namespace quorvane
