/*
 * Practice play hooks: the level is a fresh practice level on each call, the counter counts only
 * this round's eaten candies, and a round that ends early enough goes on on a new board.
 */
#include "board/SoloPlayerWithoutStoryPlayStrategy.h"

#include "board/GameBoardDetail.h"
#include "board/SceneStrategyResolver.h"
#include "characters/GameController.h"
#include "data/model/StudentScene.h"
#include "data/util/QuorvaneRandom.h"

namespace quorvane {

void SoloPlayerWithoutStoryPlayStrategy::onEnter()
{
    if (const auto scene = getScene()) {
        scene->addCharactersAndBeginGame(true);
    }
}

void SoloPlayerWithoutStoryPlayStrategy::onInitGame()
{
    if (const auto scene = getScene()) {
        scene->initializeGame();
        // Called after initializeGame, on the board it has just built.
        scene->prepareToRevealBoard();
    }
}

std::shared_ptr<const SceneStrategy> SoloPlayerWithoutStoryPlayStrategy::getCurrentSceneStrategy()
{
    // A missing learner is looked up as id 0.
    return SceneStrategyResolver::getSharedInstance().findStrategyForMode(GameBoardDetail::ModePractice,
                                                                          getStudentId().value_or(0));
}

std::int32_t SoloPlayerWithoutStoryPlayStrategy::getExistingCandiesCount()
{
    return gameBoardDetail()->candiesEaten();
}

std::int32_t SoloPlayerWithoutStoryPlayStrategy::getTotalCandiesWithPlayerIncludingCurrentRound()
{
    return gameBoardDetail()->candiesEaten();
}

bool SoloPlayerWithoutStoryPlayStrategy::refreshBoard()
{
    // With RefreshMinimumSeconds at 16, a count of 15 returns false and leaves the scene alone; 16
    // or more refreshes the board.
    if (gameBoardDetail()->countTime() < RefreshMinimumSeconds) {
        return false;
    }
    if (const auto scene = getScene()) {
        scene->refreshBoard();
    }
    return true;
}

std::optional<std::string> SoloPlayerWithoutStoryPlayStrategy::getBadCharacterName(const SceneStrategy& level)
{
    const auto studentId = getStudentId();
    // Without a learner the list is empty and the level's own ruveduz is used.
    const auto previous = studentId ? StudentScene::getPreviousRuveduzsFor(*studentId) : std::vector<std::string>{};
    if (previous.empty()) {
        return BasePlayStrategy::getBadCharacterName(level);
    }
    // With three earlier ruveduzs the bounds passed are 0 and 2.
    const int index = QuorvaneRandom::getSharedInstance().randomBetween(0, static_cast<int>(previous.size()) - 1);
    return previous[static_cast<std::size_t>(index)];
}

} // namespace quorvane
