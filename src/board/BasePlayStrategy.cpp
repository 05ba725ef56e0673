/*
 * Implements the play behaviour shared over a GameBoardDetail record and a weakly held scene.
 * addCharacters places Dovu, then the level's ruveduz, then any story character. The players
 * vector keeps Dovu at index 0 and the ruveduz at index 1, which the getters, the countdown and
 * the swap rely on. Taps and clock ticks become events sent to characters with a context built
 * from the scene's land. After the round, doPostGameOverActivities logs the play, fills the
 * record's totals and shows the result unless the board refreshes.
 */
#include "board/BasePlayStrategy.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "board/DefaultCandyCounter.h"
#include "board/GameBoardDetail.h"
#include "board/RoundLearner.h"
#include "board/SceneStrategy.h"
#include "characters/Character.h"
#include "characters/CharacterContext.h"
#include "characters/CharacterFactory.h"
#include "characters/GameController.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/BaseEventContext.h"
#include "characters/events/EventCallbackArguments.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "characters/powers/ChangeBadCharacterEventHandler.h"
#include "characters/roster/Dovu.h"
#include "data/model/Student.h"
#include "data/model/StudentLevel.h"
#include "data/model/StudentScene.h"
#include "data/settings/QuorvaneConfiguration.h"
#include "equations/Log.h"
#include "equations/generators/PatternGenerator.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/actions/FadeTo.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

// detail is declared before candiesEatenBeforeBoard, so it is initialised first and the count can
// be read from it; with no record given, a new one is created.
BasePlayStrategy::BasePlayStrategy(std::shared_ptr<GameBoardDetail> record)
    : detail(record ? std::move(record) : GameBoardDetail::create()), candiesEatenBeforeBoard(detail->candiesEaten())
{
    // The grid's rows come from the configuration and its columns are fixed at BoardColumns.
    detail->updateRows(QuorvaneConfiguration::getSharedInstance().gridSize(), BoardColumns);
}

void BasePlayStrategy::setGameBoardDetail(std::shared_ptr<GameBoardDetail> value)
{
    detail = std::move(value);
    // A new record gets a new baseline, so the per-board count restarts from that record's current
    // total.
    candiesEatenBeforeBoard = detail ? detail->candiesEaten() : 0;
}

std::int32_t BasePlayStrategy::candiesEatenOnBoard() const
{
    // For example, a record at 7 when the board began and at 10 now gives 3.
    return detail->candiesEaten() - candiesEatenBeforeBoard;
}

void BasePlayStrategy::setController(const std::shared_ptr<GameController>& controller)
{
    scene = controller;
    // The same object viewed as a Node; if the controller is not a Node, getSceneNode returns null
    // and nothing is added to the scene.
    sceneNode = std::dynamic_pointer_cast<Node>(controller);
    if (const auto level = getCurrentSceneStrategy()) {
        // Copies the level's candy target into the record as soon as the scene is known.
        detail->setTotalCandiesToCollect(level->getTotalCandiesToCollect());
    }
}

void BasePlayStrategy::addCharacters()
{
    const auto level = getCurrentSceneStrategy();
    if (!level) {
        return;
    }
    // Players come first so that Dovu and the ruveduz take indices 0 and 1.
    onAddPlayers(*level);
    onAddOthers(*level);
}

void BasePlayStrategy::onAddPlayers(const SceneStrategy& level)
{
    addGoodCharacter(level);
    addBadCharacter(level);
}

void BasePlayStrategy::addGoodCharacter(const SceneStrategy&)
{
    const auto controller = getScene();
    const auto land = controller ? controller->getLand() : nullptr;
    auto dovu = CharacterFactory::create(Dovu::ClassName);
    if (!dovu || !land) {
        return;
    }
    dovu->adjustScaleFor(CharacterContextBoard);
    // Dovu starts at grid cell (0, 0).
    dovu->setPosition(land->grid2ContentCoord(0.0f, 0.0f));
    // Above the candies: his start cell holds a candy as big as he is, and
    // under it the child would not find the figure the taps move.
    addPlayerToGrid(dovu, true);
}

void BasePlayStrategy::addBadCharacter(const SceneStrategy& level)
{
    if (!level.getIsRuveduzToBeShown()) {
        return;
    }
    const auto name = getBadCharacterName(level);
    if (!name) {
        return;
    }
    // The ruveduz starts in the opposite corner: last column, last row.
    addOtherPlayer(*name, detail->cols() - 1, detail->rows() - 1);
}

std::optional<std::string> BasePlayStrategy::getBadCharacterName(const SceneStrategy& level)
{
    return level.getRuveduzCharacter();
}

void BasePlayStrategy::addOtherPlayer(const std::string& characterClass, int x, int y)
{
    const auto controller = getScene();
    const auto land = controller ? controller->getLand() : nullptr;
    if (!land) {
        return;
    }
    // Checked before creating, so an unknown class name only logs a warning.
    if (!CharacterFactory::registry.contains(characterClass)) {
        spdlog::warn("No ruveduz on this board: no character class named {}", characterClass);
        return;
    }
    auto ruveduz = CharacterFactory::create(characterClass);
    if (!ruveduz) {
        return;
    }
    // Only this path mutes the character; Dovu's path does not.
    ruveduz->setIsSoundEffectDisabled(true);
    ruveduz->adjustScaleFor(CharacterContextBoard);
    ruveduz->setPosition(land->grid2ContentCoord(static_cast<float>(x), static_cast<float>(y)));
    addPlayerToGrid(ruveduz, true);
}

void BasePlayStrategy::addPlayerToGrid(const std::shared_ptr<Character>& character, bool aboveCandies)
{
    const auto node = getSceneNode();
    if (!character || !node) {
        return;
    }
    handLearnerTo(*character);
    // Push order decides the role: the first character added is the good one, the second the bad
    // one.
    players.push_back(character);
    // The character's own opacity is kept as the fade target, so it fades from 0 up to that value
    // over FadeInSeconds.
    const double opacity = character->getOpacity();
    character->setOpacity(0.0);
    character->addToParent(*node, aboveCandies ? AboveCandiesZ : BelowCandiesZ);
    character->runAction(FadeTo::create(FadeInSeconds, opacity));
}

void BasePlayStrategy::onAddOthers(const SceneStrategy& level)
{
    const auto node = getSceneNode();
    if (!level.hasOtherCharacter() || !node) {
        return;
    }
    auto other = level.getOtherCharacter();
    if (!other) {
        return;
    }
    handLearnerTo(*other);
    other->adjustScaleFor(CharacterContextBoard);
    // Other characters start invisible with no fade here, and sit above both players on the z
    // order.
    other->setOpacity(0.0);
    others.push_back(other);
    other->addToParent(*node, OtherCharacterZ);
}

void BasePlayStrategy::handLearnerTo(Character& character) const
{
    // Only characters with a ChangeBadCharacterEventHandler power get the learner's previous
    // ruveduz names; with no learner, the list is empty.
    if (const auto swap = character.powers().filterUniqueByType<ChangeBadCharacterEventHandler>()) {
        const auto learner = detail->studentId();
        swap->setRuveduzNames(learner ? StudentScene::getPreviousRuveduzsFor(*learner) : std::vector<std::string>{});
    }
}

std::shared_ptr<Character> BasePlayStrategy::getGoodCharacter() const
{
    return players.empty() ? nullptr : players[0];
}

std::shared_ptr<Character> BasePlayStrategy::getBadCharacter() const
{
    // Null unless a second player was added, for example when the level shows no ruveduz.
    return players.size() < 2 ? nullptr : players[1];
}

std::shared_ptr<Character> BasePlayStrategy::getOtherPlayerCharacter(const std::shared_ptr<Character>& character) const
{
    if (players.empty()) {
        return nullptr;
    }
    // Given Dovu it returns the ruveduz (possibly null); given anything else it returns Dovu.
    if (character == players[0]) {
        return getBadCharacter();
    }
    return players[0];
}

std::shared_ptr<Character> BasePlayStrategy::getOtherCharacter() const
{
    return others.empty() ? nullptr : others[0];
}

std::shared_ptr<BaseEventContext> BasePlayStrategy::makeContext(const std::shared_ptr<Character>& good,
                                                                const std::shared_ptr<Character>& bad) const
{
    const auto controller = getScene();
    return BaseEventContext::contextWithLand(controller ? controller->getLand() : nullptr, good, bad, controller);
}

void BasePlayStrategy::moveGoodCharacterTo(int x, int y)
{
    const auto player = getGoodCharacter();
    // A good character under the opponent's power ignores taps.
    if (!player || player->isVictimOfOpponentsPower()) {
        return;
    }
    movePlayer(player, static_cast<float>(x), static_cast<float>(y));
}

void BasePlayStrategy::movePlayer(const std::shared_ptr<Character>& character, float x, float y)
{
    if (!character) {
        return;
    }
    auto event = BaseEvent::eventWithType(EventTypeMoveTo, Point{x, y}, character, nullptr, nullptr, 0);
    character->performActionsOnEvent(event, makeContext(character, getOtherPlayerCharacter(character)));
}

void BasePlayStrategy::onCountDown(int secondsLeft)
{
    const auto controller = getScene();
    if (!controller || controller->isGameOver()) {
        return;
    }
    informOtherPlayersAboutCountDown(secondsLeft);
    informOthersAboutCountDown(secondsLeft);
}

void BasePlayStrategy::informOtherPlayersAboutCountDown(int secondsLeft)
{
    // With no ruveduz at index 1, no countdown event is sent to one.
    if (players.size() < 2) {
        return;
    }
    const auto ruveduz = getBadCharacter();
    auto event = BaseEvent::eventWithType(EventTypeCountDown, secondsLeft, ruveduz, nullptr, nullptr, 0);
    ruveduz->performActionsOnEvent(event, makeContext(getGoodCharacter(), ruveduz));
}

void BasePlayStrategy::informOthersAboutCountDown(int secondsLeft)
{
    const auto other = getOtherCharacter();
    if (!other) {
        return;
    }
    // A token is the callback's target: the event must not keep the strategy.
    const std::weak_ptr<BasePlayStrategy> weak = weak_from_this();
    auto event = BaseEvent::eventWithType(
        EventTypeCountDown, secondsLeft, other, std::make_shared<int>(0),
        [weak](const std::any& object) {
            if (auto self = weak.lock()) {
                self->changeBadCharacter(object);
            }
        },
        EventTypeChangeBadCharacter);
    other->performActionsOnEvent(event, makeContext(getGoodCharacter(), getBadCharacter()));
}

void BasePlayStrategy::changeBadCharacter(const std::any& callbackObject)
{
    // The old ruveduz is removed first, whatever the callback carries; erasing index 1 keeps Dovu
    // at index 0.
    if (const auto old = getBadCharacter()) {
        old->onBeforeExit();
        players.erase(players.begin() + 1);
    }
    const auto* arguments = std::any_cast<EventCallbackArguments>(&callbackObject);
    if (!arguments || !arguments->event) {
        return;
    }
    const auto* data = arguments->event->data().getArray();
    if (!data || data->size() < 2) {
        return;
    }
    const auto* name = std::any_cast<std::string>(&(*data)[0]);
    const auto* cell = std::any_cast<Point>(&(*data)[1]);
    const auto controller = getScene();
    // No new ruveduz is added once the game is over.
    if (!name || !cell || !controller || controller->isGameOver()) {
        return;
    }
    // The cell is truncated toward zero, so a point of (4.7, 2.9) becomes cell (4, 2).
    addOtherPlayer(*name, static_cast<int>(std::trunc(cell->x)), static_cast<int>(std::trunc(cell->y)));
}

void BasePlayStrategy::eatWrongAnswerBy(const std::shared_ptr<Character>& character, const std::shared_ptr<Node>& tile)
{
    const auto controller = getScene();
    const auto widget = std::dynamic_pointer_cast<IconWithText>(tile);
    // Only the good character's wrong answers flash; another character eating a wrong tile shows
    // nothing.
    if (!controller || !widget || !character || character != getGoodCharacter()) {
        return;
    }
    // A missing or hidden label means there is no answer text to flash.
    if (widget->getLabel() && widget->getLabel()->isVisible()) {
        controller->flashWrongAnswer(widget->getString(), widget->getTag(), detail->mode());
    }
}

void BasePlayStrategy::gameOver(int)
{
    // The players are frozen before the controller's end-of-game steps run.
    stopEventPropogationOnCharacters();
    if (const auto controller = getScene()) {
        controller->onBeforeGameOver();
        controller->onAfterGameOver();
    }
}

void BasePlayStrategy::stopEventPropogationOnCharacters()
{
    for (const auto& player : players) {
        player->setIsEventPropogationEnabled(false);
    }
}

void BasePlayStrategy::onBeforeExit()
{
    // With the scene references dropped, later calls that need the scene return early.
    scene.reset();
    sceneNode.reset();
    for (const auto& player : players) {
        player->onBeforeExit();
    }
}

void BasePlayStrategy::doPostGameOverActivities()
{
    const auto controller = getScene();
    // A missing student id reads as 0 for the level lookup and for the log.
    const std::int32_t studentId = detail->studentId().value_or(0);
    const auto levelRecord = StudentLevel::getLevelFor(studentId);
    const auto level = getCurrentSceneStrategy();
    // The stored candies and the level are read before this round's totals are written, so they
    // describe the state before play.
    const std::int32_t candiesBefore = RoundLearner::storedCandiesOf(detail->studentId());
    const std::int32_t levelBefore = levelRecord ? levelRecord->currentLevel().value_or(0) : 0;
    // The level's target takes precedence, and the record's target is used only when there is no
    // level.
    const std::int32_t target = level ? level->getTotalCandiesToCollect() : detail->totalCandiesToCollect();
    // This board's own count, so hinted candies (which have no answer row)
    // still count towards the story, and the boards before it of a practice
    // round do not count again.
    Log::getSharedInstance().endGamePlay(target, shouldUpdateStoryProgress(), studentId, candiesEatenOnBoard());
    if (controller) {
        detail->setTotalCorrectAnswers(controller->getTotalCorrectAnswers());
    }
    detail->setTotalCandiesToCollect(target);
    // For example, 20 stored candies plus 5 eaten this round gives 25.
    detail->setTotalCandiesWithPlayer(candiesBefore + detail->candiesEaten());
    detail->setCurrentLevelBeforeGamePlay(levelBefore);
    // A strategy whose refreshBoard returns true moves on to a new board instead of the result.
    if (!refreshBoard()) {
        actualShowResult();
    }
}

void BasePlayStrategy::actualShowResult()
{
    const auto controller = getScene();
    if (!controller) {
        return;
    }
    controller->hideHud();
    // Equal counts add a win to neither side.
    if (detail->candiesEaten() > detail->candiesEatenByOpponent()) {
        detail->setWins(detail->wins() + 1);
    } else if (detail->candiesEaten() < detail->candiesEatenByOpponent()) {
        detail->setOtherWins(detail->otherWins() + 1);
    }
    controller->showResultWith(getResultScreenName());
}

std::int32_t BasePlayStrategy::getExistingCandiesCount()
{
    return RoundLearner::storedCandiesOf(detail->studentId());
}

int BasePlayStrategy::getMaxRows() const
{
    return detail->rows();
}

std::shared_ptr<PatternDetail> BasePlayStrategy::generateBoardPatternFor(int mode)
{
    // A missing student id reads as 0.
    return PatternGenerator::getSharedInstance().generateBoardPatternFor(detail->studentId().value_or(0), mode,
                                                                         getMaxRows());
}

std::optional<std::int32_t> BasePlayStrategy::getStudentId() const
{
    return detail->studentId();
}

std::optional<std::int32_t> BasePlayStrategy::getOtherStudentId() const
{
    return detail->otherStudentId();
}

std::int32_t BasePlayStrategy::getTotalCandiesWithPlayerIncludingCurrentRound()
{
    // The record's stored total plus what was eaten this round.
    return detail->totalCandiesWithPlayer() + detail->candiesEaten();
}

std::shared_ptr<CandyCounter> BasePlayStrategy::getCandyCounter(double x, double y, const std::string& iconName)
{
    // The counter starts at the stored candy count, against the record's target.
    return DefaultCandyCounter::create(getExistingCandiesCount(), detail->totalCandiesToCollect(), x, y, iconName);
}

std::shared_ptr<CandyCounter> BasePlayStrategy::buildCandiesEatenLabel(double x, double y, const std::string& iconName)
{
    auto counter = getCandyCounter(x, y, iconName);
    if (const auto node = getSceneNode(); counter && node) {
        counter->addToParent(*node, GameController::CandyCounterZ);
        // Visibility is left to the strategy, so a mode can build the counter yet hide it.
        counter->setVisible(isCandyCounterVisible());
    }
    return counter;
}

void BasePlayStrategy::addOverlay()
{
    const auto node = getSceneNode();
    if (!node) {
        return;
    }
    auto overlay = LayerColor::create(Color::clear());
    overlay->setOpacity(OverlayOpacity);
    // The tag is how getOverlay finds this layer again.
    node->addChild(overlay, GameController::OverlayZ, GameController::OverlayTag);
}

std::shared_ptr<Node> BasePlayStrategy::getOverlay() const
{
    const auto controller = getScene();
    // Looked up by tag on the controller, so only an overlay added by addOverlay is found.
    return controller ? controller->getChildByTag(GameController::OverlayTag) : nullptr;
}

} // namespace quorvane
