/*
 * Provides helpers shared by attack powers. They flash and place the scene's impact icon beside
 * the struck character, measure characters by skeleton or node box, raise a health change on the
 * other character, and register this power for skeleton animation events. Icon placement uses the
 * struck character's box width, a height chosen by getAppropriateHeightFor, and a side taken from
 * where the actor stands.
 */
#include "characters/powers/BaseAttackEventHandler.h"

#include <utility>

#include "characters/Character.h"
#include "characters/GameController.h"
#include "characters/SkeletonCharacter.h"
#include "characters/animation/AnimationEventCallbackData.h"
#include "characters/events/EventType.h"
#include "platform/engine/Node.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/FadeIn.h"
#include "platform/engine/actions/FadeOut.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/skeleton/SkeletonNode.h"

namespace quorvane {

void BaseAttackEventHandler::showImpact(const std::shared_ptr<GameController>& scene)
{
    if (!scene) {
        return;
    }
    // The icon fades in, holds and fades out. The thud plays even when the scene has no icon.
    if (auto icon = scene->getChildByTag(GameController::ImpactIconTag)) {
        icon->runAction(Sequence::create({
            FadeIn::create(FlashSeconds),
            DelayTime::create(FlashHoldSeconds),
            FadeOut::create(FlashSeconds),
        }));
    }
    scene->playSound(ThudSound);
}

Point BaseAttackEventHandler::positionImpactIcon(const std::shared_ptr<GameController>& scene,
                                                 const Character& opponent, const Character& actor, const Point& ground,
                                                 bool useOriginalBoundingBox)
{
    // The factor is +1 when the actor stands right of the opponent, shifting the icon toward the
    // actor's side. It is -1 otherwise, including when x is equal.
    const int factor = getMultiplicationFactorForForwardOrBackwardImpactIconPosition(opponent, actor);
    const double width = getBoxSize(opponent, useOriginalBoundingBox).width;
    const double height = getAppropriateHeightFor(opponent, actor, useOriginalBoundingBox);
    // The point is moved sideways by the box width over IconSideDivisor and raised above the
    // ground point by the height over IconRiseDivisor.
    const Point point{ground.x + width * factor / IconSideDivisor, ground.y + height / IconRiseDivisor};
    auto icon = scene ? scene->getChildByTag(GameController::ImpactIconTag) : nullptr;
    if (!icon) {
        // Without a scene or an icon, the computed point is still returned.
        return point;
    }
    icon->setPosition(point);
    if (const double contentWidth = icon->getContentSize().width; contentWidth > 0.0) {
        // The icon is scaled so its drawn width equals the view width over IconWidthDivisor,
        // whatever its image size. An icon of zero width keeps its scale.
        icon->setScale(szWin().width / IconWidthDivisor / contentWidth);
    }
    return icon->getPosition();
}

Point BaseAttackEventHandler::positionImpactIcon(const std::shared_ptr<GameController>& scene,
                                                 const Character& opponent)
{
    // The opponent is also the actor here, so the factor is -1 and the icon goes to the left. The
    // height still weighs the original box against the current one.
    return positionImpactIcon(scene, opponent, opponent, opponent.getGroundPosition(), true);
}

Point BaseAttackEventHandler::positionImpactIcon(const std::shared_ptr<GameController>& scene,
                                                 const Character& opponent, const Point& ground)
{
    return positionImpactIcon(scene, opponent, opponent, ground, true);
}

int BaseAttackEventHandler::getMultiplicationFactorForForwardOrBackwardImpactIconPosition(const Character& opponent,
                                                                                          const Character& actor)
{
    return actor.getGroundPosition().x > opponent.getGroundPosition().x ? 1 : -1;
}

Size BaseAttackEventHandler::getBoxSize(const Character& character, bool useOriginalBoundingBox)
{
    // A skeleton character is measured by its original box or by its skeleton node's current
    // bounding box. A skeleton character without a node measures 0 x 0.
    if (const auto* skeleton = dynamic_cast<const SkeletonCharacter*>(&character)) {
        if (useOriginalBoundingBox) {
            return skeleton->originalBoundingBox().size;
        }
        if (const auto& node = skeleton->skeletonNode()) {
            return node->boundingBox().size;
        }
        return Size{};
    }
    // A figure without a skeleton: its node's scaled content.
    const auto root = character.getRootNode();
    if (!root) {
        return Size{};
    }
    const Size content = root->getContentSize();
    return Size{content.width * root->getScale(), content.height * root->getScaleY()};
}

double BaseAttackEventHandler::getAppropriateHeightFor(const Character& opponent, const Character& actor,
                                                       bool useOriginalBoundingBox)
{
    const double opponentHeight = getBoxSize(opponent, useOriginalBoundingBox).height;
    const double actorHeight = getBoxSize(actor, false).height;
    // The actor's height is used only when ShortActorFactor times it is still below the opponent's
    // height; otherwise the opponent's height is used.
    return actorHeight * ShortActorFactor < opponentHeight ? actorHeight : opponentHeight;
}

Point BaseAttackEventHandler::setImpactIconPosition(const std::shared_ptr<GameController>& scene, const Point& point)
{
    auto icon = scene ? scene->getChildByTag(GameController::ImpactIconTag) : nullptr;
    if (!icon) {
        return point;
    }
    icon->setPosition(point);
    return icon->getPosition();
}

void BaseAttackEventHandler::updateDeathStatusOfOtherCharacter(int lifeStatus, const std::shared_ptr<Event>& event,
                                                               const std::shared_ptr<EventContext>& context)
{
    // Raises 35 on the other character and passes lifeStatus along.
    raiseEventOnOtherCharacter(EventTypeHealthChange, event, context, lifeStatus);
}

void BaseAttackEventHandler::addAnimationCallbackDataOnTarget(Character& character, CallbackSelector selector,
                                                              int skeletonEvent, std::any data)
{
    AnimationEventCallbackData listener;
    // shared_from_this needs this power to be owned by a shared_ptr at call time. Naming the power
    // as the listener's target is what lets removeListenerFrom find it.
    listener.callbackTarget = shared_from_this();
    listener.callbackSelector = std::move(selector);
    listener.eventType = skeletonEvent;
    listener.callbackData = std::move(data);
    character.addEventListener(std::move(listener));
}

void BaseAttackEventHandler::removeListenerFrom(Character& character)
{
    // Asks the character to drop every listener registered with this power as target.
    character.removeEventListenerForTarget(shared_from_this());
}

} // namespace quorvane
