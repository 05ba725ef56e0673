#include "story/executors/GridMoveAnimationExecutor.h"

#include <cmath>
#include <cstdlib>

#include "characters/Character.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/BaseEventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "platform/engine/Node.h"
#include "platform/engine/actions/Sequence.h"
#include "story/StoryScene.h"
#include "story/executors/CustomJumpBy.h"
#include "story/frames/MoveFrameData.h"

namespace quorvane {

std::shared_ptr<FiniteTimeAction> GridMoveAnimationExecutor::getSpriteAction()
{
    auto character = getCharacter();
    auto scene = getScene();
    auto land = scene ? scene->getLand() : nullptr;
    if (!character || !land) {
        return nullptr;
    }
    const MoveFrameData move(getFrameData());
    const Point target = move.getPosition();
    const double offsetY = move.getOffsetY();

    // Any walk of the character's own stops first: the hops count columns
    // from where it stands now, and a running walk would carry it off them.
    auto context = BaseEventContext::contextWithLand(land, character, nullptr, scene);
    character->performActionsOnEvent(BaseEvent::eventWithType(EventTypeStopAfterStep, {}, character, {}, {}, 0),
                                     context);
    if (auto root = character->getRootNode(); root && root->getActionByTag(MoveActionTag)) {
        root->stopActionByTag(MoveActionTag);
    }

    const Point ground = character->getGroundPosition();
    int column = static_cast<int>(land->content2GridCoord(float(ground.x), float(ground.y)).x);
    const int distance = std::abs(static_cast<int>(target.x) - column);
    if (distance == 0) {
        return nullptr;
    }
    // The arc bends the way of the frame's offset, scaled to the view so a hop
    // looks alike on every screen.
    const double height = std::trunc((offsetY < 0 ? -HopHeight : HopHeight) * getWinSize().height / ReferenceHeight);
    const int step = (static_cast<int>(target.x) - column) / distance;
    const std::string identifier = move.getCharacterName().value_or("");

    // One hop a column, each measured from where the last one lands: relative
    // jumps add up exactly to the target cell.
    std::vector<std::shared_ptr<FiniteTimeAction>> hops;
    Point previous = character->getPosition();
    for (int hop = 0; hop < distance; ++hop) {
        column += step;
        const Point cell = land->grid2ContentCoord(float(column), float(target.y), float(offsetY));
        const Point next = character->convertToCenterPointFromGroundLevel(cell);
        auto jump = CustomJumpBy::create(HopSeconds, next - previous, height, 1);
        jump->setIdentifier(identifier);
        hops.push_back(jump);
        previous = next;
    }
    auto sequence = Sequence::create(std::move(hops));
    sequence->setTag(MoveActionTag);
    return sequence;
}

} // namespace quorvane
