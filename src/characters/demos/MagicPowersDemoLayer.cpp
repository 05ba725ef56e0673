/*
 * Plays a timed series of magic powers on one board row. On enter it sets up the land, Dovu and
 * Vododuz and schedules five acts. The quake act raises Vododuz's event as it stands. The root and
 * hypnosis acts first swap in their villain and set Dovu on a fixed column. The portals act raises
 * a mid-jump on Dovu beside Platos. The swap act creates the dark magician and sends it a
 * countdown event every half second; each swap it reports through the callback replaces the
 * villain.
 */
#include "characters/demos/MagicPowersDemoLayer.h"

#include <any>

#include "characters/CharacterContext.h"
#include "characters/CharacterFactory.h"
#include "characters/SkeletonCharacter.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/BaseEventContext.h"
#include "characters/events/EventCallbackArguments.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "characters/powers/ChangeBadCharacterEventHandler.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Sprite.h"

namespace quorvane {

namespace {
// The earlier ruveduzs the magician may bring.
const std::vector<std::string> SwapNames{"TikTok", "Zazorare", "Vododuz"};
} // namespace

std::shared_ptr<SceneNode> MagicPowersDemoLayer::scene()
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<MagicPowersDemoLayer>();
    layer->setName(ScreenName);
    scene->addChild(layer);
    return scene;
}

void MagicPowersDemoLayer::onEnter()
{
    QuorvaneLayerBase::onEnter();
    setupBackground(BackgroundImage, BackgroundModeCover);
    land = addDemoLand(GridSize, World, ImpactImage);
    // Reset on each enter so the first tick sends 1.
    clockValue = 0;

    dovu = std::dynamic_pointer_cast<SkeletonCharacter>(CharacterFactory::create("Dovu"));
    if (dovu) {
        // Dovu sits one z above its row, so it draws over a villain standing on the same row.
        place(dovu, Point{1, Row}, CharacterZ + Row + 1);
    }
    bringVillain("Vododuz", Point{3, Row});

    // Acts hold only a weak pointer, so a pending act does nothing once the layer is gone.
    const std::weak_ptr<MagicPowersDemoLayer> weak = weakSelf<MagicPowersDemoLayer>();
    const auto at = [this, weak](const char* key, double seconds, void (MagicPowersDemoLayer::*act)()) {
        scheduleOnce(
            key,
            [weak, act](double) {
                if (auto self = weak.lock()) {
                    ((*self).*act)();
                }
            },
            seconds);
    };
    at("quake", QuakeAt, &MagicPowersDemoLayer::startQuake);
    at("root", RootAt, &MagicPowersDemoLayer::startRoot);
    at("hypnosis", HypnosisAt, &MagicPowersDemoLayer::startHypnosis);
    at("portals", PortalsAt, &MagicPowersDemoLayer::startPortals);
    at("swap", SwapAt, &MagicPowersDemoLayer::startSwap);
}

void MagicPowersDemoLayer::onExit()
{
    // The magician may still be null if the swap act never ran; each null character is skipped.
    for (const auto& character : {dovu, villain, magician}) {
        if (character) {
            character->onBeforeExit();
        }
    }
    dovu.reset();
    villain.reset();
    magician.reset();
    QuorvaneLayerBase::onExit();
}

void MagicPowersDemoLayer::place(const std::shared_ptr<SkeletonCharacter>& character, const Point& cell, int z)
{
    character->adjustScaleFor(CharacterContextBoard);
    character->setPosition(land->grid2ContentCoord(static_cast<float>(cell.x), static_cast<float>(cell.y)));
    character->addToParent(*this, z);
}

void MagicPowersDemoLayer::bringVillain(const std::string& className, const Point& cell)
{
    if (villain) {
        villain->onBeforeExit();
    }
    villain = std::dynamic_pointer_cast<SkeletonCharacter>(CharacterFactory::create(className));
    if (villain) {
        // The villain's z comes from its own cell's row, so on Row it is one below Dovu.
        place(villain, cell, CharacterZ + static_cast<int>(cell.y));
    }
}

void MagicPowersDemoLayer::putDovu(int column)
{
    if (dovu) {
        // Dovu is reset and set straight onto the cell without walking, ready for the next act's
        // event.
        dovu->resetCharacter();
        dovu->setPosition(land->grid2ContentCoord(static_cast<float>(column), static_cast<float>(Row)));
    }
}

std::shared_ptr<BaseEventContext> MagicPowersDemoLayer::makeContext()
{
    return BaseEventContext::contextWithLand(land, dovu, villain, sharedAs<MagicPowersDemoLayer>());
}

void MagicPowersDemoLayer::raiseOnVillain(int type)
{
    // Raised only when both characters exist, since the context carries both.
    if (villain && dovu) {
        villain->performActionsOnEvent(
            BaseEvent::eventWithType(type, EventPayload{}, villain, nullptr, nullptr, EventTypeNone), makeContext());
    }
}

void MagicPowersDemoLayer::startQuake()
{
    raiseOnVillain(EventTypeSuperJump);
}

void MagicPowersDemoLayer::startRoot()
{
    bringVillain("Treevil", Point{3, Row});
    putDovu(1);
    raiseOnVillain(EventTypeThrowBranches);
}

void MagicPowersDemoLayer::startHypnosis()
{
    bringVillain("Hypno", Point{5, Row});
    putDovu(4);
    raiseOnVillain(EventTypeHypnotise);
}

void MagicPowersDemoLayer::startPortals()
{
    bringVillain("Platos", Point{3, Row});
    putDovu(2);
    // As if Dovu were mid-jump beside Platos: the board's portals open.
    if (dovu) {
        dovu->performActionsOnEvent(
            BaseEvent::eventWithType(EventTypeMidJump, EventPayload{}, dovu, nullptr, nullptr, EventTypeNone),
            makeContext());
    }
}

void MagicPowersDemoLayer::startSwap()
{
    // Created only when the swap act starts, so the magician does not exist in the earlier acts.
    magician = std::dynamic_pointer_cast<SkeletonCharacter>(CharacterFactory::create("DarkMagician"));
    if (!magician) {
        return;
    }
    // If the magician has the bad-character swap power, it is given SwapNames to bring from.
    if (auto swap = magician->powers().filterUniqueByType<ChangeBadCharacterEventHandler>()) {
        swap->setRuveduzNames(SwapNames);
    }
    magician->adjustScaleFor(CharacterContextBoard);
    magician->setOpacity(0.0);
    magician->addToParent(*this, MagicianZ);
    const std::weak_ptr<MagicPowersDemoLayer> weak = weakSelf<MagicPowersDemoLayer>();
    // Repeats every SwapTickSeconds (0.5); the direct tick() below sends the first value at once
    // rather than half a second later.
    schedule(
        "countdown",
        [weak](double) {
            if (auto self = weak.lock()) {
                self->tick();
            }
        },
        SwapTickSeconds);
    tick();
}

void MagicPowersDemoLayer::tick()
{
    if (!magician) {
        return;
    }
    // The swap calls back on 39; a token, not the layer, is its target.
    const std::weak_ptr<MagicPowersDemoLayer> weak = weakSelf<MagicPowersDemoLayer>();
    // Each tick carries the next clock value (1, 2, 3 and so on) and asks for a callback on the
    // bad-character swap event.
    auto countdown = BaseEvent::eventWithType(
        EventTypeCountDown, ++clockValue, magician, std::make_shared<int>(0),
        [weak](const std::any& object) {
            // A gone layer, an argument of another type or a missing event ends the callback
            // without doing anything.
            auto self = weak.lock();
            const auto* arguments = std::any_cast<EventCallbackArguments>(&object);
            if (!self || arguments == nullptr || !arguments->event) {
                return;
            }
            // The swap's data is read as an array of a class name and a cell; for example,
            // ["Zazorare", (3, 2)] brings Zazorare to column 3, row 2.
            const auto* items = arguments->event->data().getArray();
            if (items == nullptr || items->size() < 2) {
                return;
            }
            const auto* name = std::any_cast<std::string>(&(*items)[0]);
            const auto* cell = std::any_cast<Point>(&(*items)[1]);
            // If either item has the wrong type, no swap takes place.
            if (name && cell) {
                self->bringVillain(*name, *cell);
            }
        },
        EventTypeChangeBadCharacter);
    // A fresh context on each tick, so the magician sees whichever villain is current.
    magician->performActionsOnEvent(countdown, makeContext());
}

} // namespace quorvane
