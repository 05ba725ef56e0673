// Touches (VortleScene, part of): which half of a split screen takes a tap,
// the cell under it, the highlighted candy, and finding the tile of a cell
// or of a character's ground.
#include "board/VortleScene.h"

#include <algorithm>

#include "board/PlayStrategy.h"
#include "board/TipRunner.h"
#include "characters/Character.h"
#include "characters/events/Event.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "platform/engine/Director.h"
#include "platform/engine/Touch.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

std::optional<std::size_t> VortleScene::equationIndexOf(const IconWithText& tile) const
{
    return tiles.equationIndexOf(tile);
}

std::shared_ptr<IconWithText> VortleScene::findTileForLocation(int column, int row)
{
    return tiles.at(column, row);
}

std::shared_ptr<IconWithText> VortleScene::findCurrentTileForPlayer(const std::shared_ptr<Character>& character)
{
    // Without a character or a land grid there is no tile.
    if (!character || !landGrid) {
        return nullptr;
    }
    const Point ground = character->getGroundPosition();
    // The ground point is turned into grid coordinates; the casts below truncate toward zero.
    const Point cell = landGrid->content2GridCoord(static_cast<float>(ground.x), static_cast<float>(ground.y));
    return findTileForLocation(static_cast<int>(cell.x), static_cast<int>(cell.y));
}

// No extra check: the tile under the character's ground counts as processable.
std::shared_ptr<IconWithText> VortleScene::canProcessTile(const std::shared_ptr<Character>& character)
{
    return findCurrentTileForPlayer(character);
}

bool VortleScene::touchBegan(Touch& touch, const TouchEvent&)
{
    // A rejected touch returns false, so it is not claimed; every later branch claims it.
    if (!isValidTouches(touch)) {
        return false;
    }
    // While a blocking tip is showing, it receives the tap instead of the board.
    if (tipRunner && !tipRunnerExited && tipRunner->isBlocked()) {
        tipRunner->onTouchBegan();
        return true;
    }
    if (Director::getSharedInstance().isPaused()) {
        return true;
    }
    const auto cell = cellForPoint(translatePointAsNeeded(touch.getLocation()));
    if (!cell) {
        return true;
    }
    // A tap while a flash message is shown only dismisses the message; no cell is tapped.
    if (getFlashMessage()) {
        removeFlashMessage();
        return true;
    }
    tapCell(cell->first, cell->second);
    return true;
}

void VortleScene::touchEnded(Touch& touch, const TouchEvent&)
{
    if (!isValidTouches(touch) || !tipRunner || tipRunnerExited || !tipRunner->isBlocked()) {
        return;
    }
    // Without a strategy or a student id, the tip runner receives 0.
    const auto studentId = strategy ? strategy->getStudentId() : std::nullopt;
    tipRunner->onTouchEnded(studentId.value_or(0));
}

bool VortleScene::isValidTouches(const Touch& touch) const
{
    // A turned layer takes touches from only one half of the window. With a width of 1024 the
    // split is at 512: a positive angle accepts x = 300 and rejects x = 700, a negative angle does
    // the reverse, and x = 512 is rejected either way.
    const double angle = getRotation();
    if (angle == 0.0) {
        return true;
    }
    const double half = getWinSize().width * 0.5;
    const double x = touch.getLocation().x;
    return angle > 0.0 ? x < half : x > half;
}

Point VortleScene::translatePointAsNeeded(Point point) const
{
    const double angle = getRotation();
    if (angle == 0.0) {
        return point;
    }
    // Through the layer's own transform, so a tap lands where the turned
    // and scaled board is drawn.
    return convertToNodeSpace(point);
}

std::optional<std::pair<int, int>> VortleScene::cellForPoint(const Point& enginePoint) const
{
    if (!landGrid || landGrid->isInvalidTouch(enginePoint)) {
        return std::nullopt;
    }
    const Point grid =
        landGrid->content2GridCoord(static_cast<float>(enginePoint.x), static_cast<float>(enginePoint.y));
    // Only the row is clamped at 0 (for example y = -0.4 gives row 0); the column is passed as
    // computed.
    return std::pair<int, int>{static_cast<int>(grid.x), static_cast<int>(std::max(grid.y, 0.0))};
}

void VortleScene::tapCell(int column, int row)
{
    auto tile = findTileForLocation(column, row);
    // The previous highlight is shrunk before the new one grows, so at most one tile stays
    // enlarged. Tapping the same tile twice shrinks it and then enlarges it again.
    if (auto previous = highlightedCandyWithText.lock()) {
        previous->scaleDownBy(HighlightFactor);
    }
    highlightedCandyWithText.reset();
    if (tile) {
        tile->scaleUpBy(HighlightFactor);
        highlightedCandyWithText = tile;
    }
    // The character is sent to the cell even when no tile is there.
    if (strategy) {
        strategy->moveGoodCharacterTo(column, row);
    }
}

void VortleScene::onAfterMovePlayer(const std::shared_ptr<Event>& event)
{
    // The timer is reset after every move, but the highlight is dropped only when a victim has
    // recovered.
    scaffoldTime = 0;
    if (event && event->type() == EventTypeVictimRecovered) {
        if (auto highlighted = highlightedCandyWithText.lock()) {
            highlighted->scaleDownBy(HighlightFactor);
        }
        highlightedCandyWithText.reset();
    }
}

} // namespace quorvane
