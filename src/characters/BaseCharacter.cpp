/*
 * Implements what every character shares on top of a root node that subclasses provide: each
 * wrapper forwards to getRootNode() and does nothing, or answers a zero value, when there is none.
 * Events flow from performActionsOnEvent, which first hands the event to the context's other
 * character and then runs this character's accepting powers. Display heights come from fixed
 * tables for a 768-point-high view, scaled to the window size taken at construction. replaceThis
 * moves a new character into an old one's place on the stage.
 */
#include "characters/BaseCharacter.h"

#include <spdlog/spdlog.h>

#include "characters/CharacterContext.h"
#include "characters/events/BaseEventHandler.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/powers/PowerFactory.h"
#include "data/util/QuorvaneUtil.h"
#include "platform/engine/Director.h"
#include "platform/engine/actions/Action.h"
#include "platform/foundation/DeviceProfile.h"

namespace quorvane {

// The window size is read once here, so getSizeByContext keeps using it even if the window later
// changes size.
BaseCharacter::BaseCharacter() : viewSize(Director::getSharedInstance().getWinSize())
{}

void BaseCharacter::addPower(const std::string& powerClass)
{
    // Appended to the end of the list, so powers react in the order they were added.
    powerList.addObject(PowerFactory::registry.create(powerClass));
}

void BaseCharacter::performActionsOnEvent(const std::shared_ptr<Event>& event,
                                          const std::shared_ptr<EventContext>& context)
{
    if (!propagationEnabled) {
        spdlog::trace(PropagationStoppedMessage);
        return;
    }
    // An incomplete context stops the whole dispatch, so the other character is not notified
    // either.
    if (!event || !BaseEventHandler::isContextComplete(context)) {
        return;
    }
    // Who reacts is fixed before anyone does: a power added or a flag changed
    // by a reaction does not change this dispatch.
    const EventHandlerCollection accepting = powerList.filterAllByEvent(*event);
    // The opponent reacts before this character's own powers.
    notifyOtherCharacterOnEvent(event, context);
    accepting.applyOnEvent(event, context);
}

void BaseCharacter::performActionsOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                                                const std::shared_ptr<EventContext>& context)
{
    if (!propagationEnabled || !event || !BaseEventHandler::isContextComplete(context)) {
        return;
    }
    // Unlike performActionsOnEvent, this does not notify anyone else, so two characters cannot
    // keep handing the same event back and forth.
    powerList.filterAllByEvent(*event).applyOnEventRaisedByOtherCharacter(event, context);
}

void BaseCharacter::notifyOtherCharacterOnEvent(const std::shared_ptr<Event>& event,
                                                const std::shared_ptr<EventContext>& context)
{
    if (!event || !context) {
        return;
    }
    if (auto other = context->getOtherCharacter(event->target())) {
        other->performActionsOnEventRaisedByOtherCharacter(event, context);
    }
}

Point BaseCharacter::getPosition() const
{
    auto root = getRootNode();
    return root ? root->getPosition() : Point{};
}

void BaseCharacter::setPosition(const Point& point)
{
    // The origin is stored even when there is no root node yet.
    origin = point;
    if (auto root = getRootNode()) {
        root->setPosition(point);
    }
}

int BaseCharacter::computeIconSizeFromContext(int) const
{
    return IconSizeMedium;
}

int BaseCharacter::get1XSizeByContext(int characterContext) const
{
    int iconSize = computeIconSizeFromContext(characterContext);
    // Any value other than small or medium becomes large (for example 7 or -1 becomes 2), which
    // keeps the table index within 0..2.
    if (iconSize != IconSizeSmall && iconSize != IconSizeMedium) {
        iconSize = IconSizeLarge;
    }
    const auto& sizes = characterContext == CharacterContextBoard ? BoardSizes768 : SceneSizes768;
    return sizes[static_cast<std::size_t>(iconSize)];
}

float BaseCharacter::getSizeByContext(int characterContext) const
{
    // Example: a medium icon on the board is 121; on a 1536-point-high view that gives 121 * 1536
    // / 768 = 242, and on a phone it becomes 242 * 1.35 = 326.7.
    double size = get1XSizeByContext(characterContext) * viewSize.height / ReferenceHeight;
    if (!DeviceProfile::current().isTablet() && characterContext == CharacterContextBoard) {
        size *= static_cast<double>(PhoneBoardSizeFactor);
    }
    return static_cast<float>(size);
}

void BaseCharacter::replaceThis(const std::shared_ptr<BaseCharacter>& old, int, int characterContext)
{
    // With no old character, or one without a root node, nothing changes, including the sound
    // switch.
    auto oldNode = old ? old->getRootNode() : nullptr;
    if (!oldNode) {
        return;
    }
    // Parent, z-order, position and scale are read before removal, because removal detaches the
    // node.
    const std::shared_ptr<Node> parent = oldNode->getParentShared();
    const int z = oldNode->getZOrder();
    const Point position = oldNode->getPosition();
    const double oldScale = oldNode->getScale();
    old->removeFromParentAndCleanup();
    // Runs first, so any scale it sets is then overwritten by the old node's scale.
    adjustScaleFor(characterContext);
    if (auto root = getRootNode()) {
        root->setPosition(position);
        setOriginalScale(static_cast<float>(oldScale));
        root->setScale(oldScale);
        if (parent) {
            // If the old node had no parent, the new root is positioned but stays unattached.
            parent->addChild(root, z);
        }
    }
    setIsSoundEffectDisabled(old->isSoundEffectDisabled());
    // The old character forgets its root node only after its sound switch has been copied.
    old->resetRootNode();
}

std::shared_ptr<Action> BaseCharacter::runAction(std::shared_ptr<Action> action)
{
    auto root = getRootNode();
    return root ? root->runAction(std::move(action)) : nullptr;
}

void BaseCharacter::setVisible(bool visible)
{
    if (auto root = getRootNode()) {
        root->setVisible(visible);
    }
}

void BaseCharacter::setOpacity(double opacity)
{
    if (auto root = getRootNode()) {
        root->setOpacity(opacity);
    }
}

double BaseCharacter::getOpacity() const
{
    auto root = getRootNode();
    // Without a root node the character reports itself as fully transparent.
    return root ? root->getOpacity() : 0.0;
}

void BaseCharacter::addToParent(Node& parent, int z)
{
    if (auto root = getRootNode()) {
        parent.addChild(root, z);
    }
}

void BaseCharacter::removeFromParentAndCleanup()
{
    if (auto root = getRootNode()) {
        // Clean-up also when the node has no parent, so detached actions
        // (still holding events and contexts) go with it.
        if (root->getParent() != nullptr) {
            root->removeFromParentAndCleanup(true);
        } else {
            root->cleanup();
        }
    }
}

void BaseCharacter::onBeforeExit()
{
    // Hidden first, so the character is invisible even when it has no parent to be removed from.
    setVisible(false);
    removeFromParentAndCleanup();
}

double BaseCharacter::fontSize() const
{
    return QuorvaneUtil::getSharedInstance().unitToFontSize(SpeechFontUnits);
}

} // namespace quorvane
