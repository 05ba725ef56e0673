/*
 * Plays a timed series of attack acts on one row of a six-cell board. On enter it sets up the
 * background, the land, a transparent war hammer sprite, Dovu and TikTok, and then schedules three
 * acts. The hammer act raises a hammer attack on Dovu. Each push act swaps in a new villain and
 * sends Dovu walking to column 0. Every event gets a context built from the current land, Dovu and
 * villain, so the villain must be swapped before the event is raised.
 */
#include "characters/demos/AttackDemoLayer.h"

#include "characters/CharacterContext.h"
#include "characters/CharacterFactory.h"
#include "characters/SkeletonCharacter.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/BaseEventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Sprite.h"

namespace quorvane {

namespace {
// The cells of the acts on the row.
constexpr int DovuHammerColumn = 1;
constexpr int TikTokColumn = 2;
// Zazorare stands on column 0, the very cell Dovu is sent to in its act.
constexpr int ZazorareColumn = 0;
constexpr int DarkFlyColumn = 2;
} // namespace

std::shared_ptr<SceneNode> AttackDemoLayer::scene()
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<AttackDemoLayer>();
    layer->setName(ScreenName);
    scene->addChild(layer);
    return scene;
}

void AttackDemoLayer::onEnter()
{
    QuorvaneLayerBase::onEnter();
    setupBackground(BackgroundImage, BackgroundModeCover);
    land = addDemoLand(GridSize, World, ImpactImage);
    auto hammer = Sprite::create(WarHammerImage);
    // Added fully transparent under WarHammerTag, so it sits on the layer unseen from the start.
    hammer->setOpacity(0.0);
    addChild(hammer, WarHammerZ, WarHammerTag);

    // The factory result is cast down; anything that is not a SkeletonCharacter leaves dovu null,
    // and every act checks for that.
    dovu = std::dynamic_pointer_cast<SkeletonCharacter>(CharacterFactory::create("Dovu"));
    if (dovu) {
        place(dovu, DovuHammerColumn);
    }
    bringVillain("TikTok", TikTokColumn);

    // Timers hold only a weak pointer, so a pending act neither keeps the layer alive nor runs
    // once the layer is gone.
    const std::weak_ptr<AttackDemoLayer> weak = weakSelf<AttackDemoLayer>();
    const auto at = [this, weak](const char* key, double seconds, void (AttackDemoLayer::*act)()) {
        scheduleOnce(
            key,
            [weak, act](double) {
                if (auto self = weak.lock()) {
                    ((*self).*act)();
                }
            },
            seconds);
    };
    // The acts start once each under their own keys, at HammerAt, PushAt and FlyPushAt seconds
    // (0.25, 5.25 and 8.5).
    at("hammer", HammerAt, &AttackDemoLayer::startHammer);
    at("push", PushAt, &AttackDemoLayer::startPush);
    at("flyPush", FlyPushAt, &AttackDemoLayer::startFlyPush);
}

void AttackDemoLayer::onExit()
{
    // Each character that exists leaves the stage before its pointer is dropped.
    for (const auto& character : {dovu, villain}) {
        if (character) {
            character->onBeforeExit();
        }
    }
    dovu.reset();
    villain.reset();
    QuorvaneLayerBase::onExit();
}

void AttackDemoLayer::place(const std::shared_ptr<SkeletonCharacter>& character, int column)
{
    character->adjustScaleFor(CharacterContextBoard);
    character->setPosition(land->grid2ContentCoord(static_cast<float>(column), static_cast<float>(Row)));
    // Dovu in front, so it is seen when it walks into a villain.
    character->addToParent(*this, CharacterZ + Row + (character == dovu ? 1 : 0));
}

void AttackDemoLayer::bringVillain(const std::string& className, int column)
{
    // The old villain leaves the stage before it is replaced, so the new one takes its place
    // rather than joining it.
    if (villain) {
        villain->onBeforeExit();
    }
    villain = std::dynamic_pointer_cast<SkeletonCharacter>(CharacterFactory::create(className));
    if (villain) {
        place(villain, column);
    }
}

std::shared_ptr<BaseEventContext> AttackDemoLayer::makeContext()
{
    // Built anew for each event, so it always names the villain of the current act.
    return BaseEventContext::contextWithLand(land, dovu, villain, sharedAs<AttackDemoLayer>());
}

void AttackDemoLayer::startHammer()
{
    if (dovu && villain) {
        // Runs only when both characters exist, since the hammer fight needs an opponent in the
        // context.
        dovu->performActionsOnEvent(
            BaseEvent::eventWithType(EventTypeHammerAttack, EventPayload{}, dovu, nullptr, nullptr, EventTypeNone),
            makeContext());
    }
}

void AttackDemoLayer::startPush()
{
    bringVillain("Zazorare", ZazorareColumn);
    // Dovu walks into Zazorare, which pushes it back to the right.
    walkDovuTo(0);
}

void AttackDemoLayer::startFlyPush()
{
    bringVillain("DarkFly", DarkFlyColumn);
    walkDovuTo(0);
}

void AttackDemoLayer::walkDovuTo(int column)
{
    if (!dovu) {
        return;
    }
    dovu->resetCharacter();
    // The walk target is a grid cell, given as (column, row) and passed as the event's data.
    const Point cell{static_cast<double>(column), static_cast<double>(Row)};
    dovu->performActionsOnEvent(BaseEvent::eventWithType(EventTypeMoveTo, cell, dovu, nullptr, nullptr, EventTypeNone),
                                makeContext());
}

} // namespace quorvane
