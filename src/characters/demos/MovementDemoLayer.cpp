/*
 * Lays a six-by-six board with candies and keeps two characters moving on it. Dovu walks a fixed
 * loop of cells, and the end of each walk starts the next. TikTok gets a countdown event every
 * CountDownSeconds and reacts through its candy-choosing and moving powers. As the candies are
 * laid out, their cells are sorted into correct and wrong lists; the start cells of both
 * characters get none. Every event's context holds the land, Dovu and TikTok.
 */
#include "characters/demos/MovementDemoLayer.h"

#include "characters/CharacterContext.h"
#include "characters/LifeStatus.h"
#include "characters/SkeletonCharacter.h"
#include "characters/animation/AnimationType.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/BaseEventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "characters/powers/ChooseCandyTargetEventHandler.h"
#include "characters/powers/MoveTowardsTargetEventHandler.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/SceneNode.h"
#include "platform/skeleton/SkeletonNode.h"

namespace quorvane {

namespace {
// Dovu's round, from its start cell in the bottom-left corner.
const std::vector<Point> DovuRoute{{4, 5}, {4, 2}, {1, 2}, {1, 5}, {0, 5}};
// The route ends on this start cell, so each lap finishes where Dovu began and the loop can
// repeat.
constexpr Point DovuStart{0, 5};
constexpr Point TikTokStart{5, 0};
// Candies: correct (yellow) on a diagonal pattern, wrong (violet) on the others.
constexpr int CorrectEvery = 3;
constexpr double CandyShare = 0.55;
const Color CorrectColor = Color::fromBytes(255, 205, 50);
const Color WrongColor = Color::fromBytes(180, 110, 255);
constexpr double CandyOpacity = 0.85;
constexpr const char* MovementFaceSlot = "Dovu_head";
constexpr const char* MovementDeterminedFace = "determined_max_final";
} // namespace

std::shared_ptr<SceneNode> MovementDemoLayer::scene()
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<MovementDemoLayer>();
    layer->setName(ScreenName);
    scene->addChild(layer);
    return scene;
}

void MovementDemoLayer::onEnter()
{
    QuorvaneLayerBase::onEnter();
    setupBackground(BackgroundImage, BackgroundModeCover);
    land = std::make_shared<LandGrid>(GridSize, GridSize, topOverhead(), bottomOverhead(), false, World,
                                      static_cast<float>(GridSize));
    land->addToParent(*this, 0, 0, GridSize);
    addBoard();
    addCharacters();
    // The route is copied in and restarted from its first cell on each enter.
    route = DovuRoute;
    nextRouteCell = 0;
    clockValue = 0;
    // Only the first walk is started here; each later one is started by the previous walk's end
    // callback.
    walkDovuToNextCell();
    const std::weak_ptr<MovementDemoLayer> weak = weakSelf<MovementDemoLayer>();
    schedule(
        "countdown",
        [weak](double) {
            if (auto self = weak.lock()) {
                self->tick();
            }
        },
        CountDownSeconds);
}

void MovementDemoLayer::onExit()
{
    for (const auto& character : {dovu, tiktok}) {
        if (character) {
            character->onBeforeExit();
        }
    }
    dovu.reset();
    tiktok.reset();
    QuorvaneLayerBase::onExit();
}

void MovementDemoLayer::addBoard()
{
    correctCells.clear();
    wrongCells.clear();
    // A candy's side is CandyShare of a cell's height; for example, a 100-point cell gives
    // 55-point squares.
    const double side = land->cellHeight() * CandyShare;
    for (int row = 0; row < GridSize; ++row) {
        for (int column = 0; column < GridSize; ++column) {
            const Point cell{double(column), double(row)};
            // Start cells get no candy and go in neither list.
            if (cell == DovuStart || cell == TikTokStart) {
                continue;
            }
            // Cells where column plus row is 0, 3, 6 or 9 are correct; for example, (1, 2) is
            // correct and (1, 3) is wrong.
            const bool correct = (column + row) % CorrectEvery == 0;
            (correct ? correctCells : wrongCells).push_back(cell);
            auto candy = LayerColor::create(correct ? CorrectColor : WrongColor, Size{side, side});
            candy->setOpacity(CandyOpacity);
            const Point standing = land->grid2ContentCoord(float(column), float(row));
            // Shifted left by half its side so the square is centred on the cell's standing point.
            candy->setPosition(Point{standing.x - side / 2.0, standing.y});
            addChild(candy, CandyZ);
        }
    }
}

void MovementDemoLayer::addCharacters()
{
    dovu = std::make_shared<SkeletonCharacter>();
    dovu->setName("dovu");
    dovu->addAnimation("dovu_det_blinking", false, AnimationTypeIdle, LifeStatusAny);
    dovu->addAnimation("idle", false, AnimationTypeIdle, LifeStatusAny);
    // Dovu has only the move power, so its MoveTo events are all that move it.
    dovu->addPower(MoveTowardsTargetEventHandler::ClassName);
    dovu->onAfterInit();
    dovu->setSkin("blue");
    if (const auto& node = dovu->skeletonNode()) {
        node->setAttachment(MovementFaceSlot, MovementDeterminedFace);
    }

    tiktok = std::make_shared<SkeletonCharacter>();
    tiktok->setName("tiktok");
    tiktok->addAnimation("idle", false, AnimationTypeIdle, LifeStatusAny);
    tiktok->addAnimation("antenna_glow", false, AnimationTypeIdle, LifeStatusAny);
    // Only TikTok's third idle may always play; none of Dovu's may.
    tiktok->addAnimation("blue_red_eye", true, AnimationTypeIdle, LifeStatusAny);
    // TikTok pairs the candy-choosing power with the move power; in this screen the countdown
    // ticks are its only trigger.
    tiktok->addPower(ChooseCandyTargetEventHandler::ClassName);
    tiktok->addPower(MoveTowardsTargetEventHandler::ClassName);
    tiktok->onAfterInit();
    tiktok->setIsSoundEffectDisabled(true);

    // Both characters share CharacterZ whatever their row.
    for (const auto& [character, cell] : {std::pair{dovu, DovuStart}, std::pair{tiktok, TikTokStart}}) {
        character->adjustScaleFor(CharacterContextBoard);
        character->setPosition(land->grid2ContentCoord(float(cell.x), float(cell.y)));
        character->addToParent(*this, CharacterZ);
    }
}

std::shared_ptr<BaseEventContext> MovementDemoLayer::makeContext()
{
    return BaseEventContext::contextWithLand(land, dovu, tiktok, sharedAs<MovementDemoLayer>());
}

void MovementDemoLayer::walkDovuToNextCell()
{
    if (!dovu || route.empty()) {
        return;
    }
    const Point cell = route[nextRouteCell];
    // The index wraps to 0 after the last cell, so the five-cell route keeps repeating; for
    // example, index 4 is followed by 0.
    nextRouteCell = (nextRouteCell + 1) % route.size();
    // The walk calls back when it ends; a token, not the layer, is its target,
    // so no pending event keeps the screen.
    const std::weak_ptr<MovementDemoLayer> weak = weakSelf<MovementDemoLayer>();
    auto walk = BaseEvent::eventWithType(
        EventTypeMoveTo, cell, dovu, std::make_shared<int>(0),
        [weak](const std::any&) {
            if (auto self = weak.lock()) {
                self->walkDovuToNextCell();
            }
        },
        EventTypeMoveEnded);
    dovu->performActionsOnEvent(walk, makeContext());
}

void MovementDemoLayer::tick()
{
    if (!tiktok) {
        return;
    }
    // The clock goes up before it is sent, so the first tick carries 1.
    ++clockValue;
    tiktok->performActionsOnEvent(BaseEvent::eventWithType(EventTypeCountDown, clockValue, tiktok, nullptr, nullptr, 0),
                                  makeContext());
}

} // namespace quorvane
