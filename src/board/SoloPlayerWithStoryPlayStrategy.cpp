/*
 * Story play hooks: entering and initialising go straight to the board scene while it still
 * exists, the level comes from the learner's current story scene, and the counter is a progress
 * bar.
 */
#include "board/SoloPlayerWithStoryPlayStrategy.h"

#include "board/GameBoardDetail.h"
#include "board/ProgressBarCandyCounter.h"
#include "board/SceneStrategyResolver.h"
#include "characters/GameController.h"
#include "data/model/StudentScene.h"
#include "equations/FullAppStrategy.h"

namespace quorvane {

void SoloPlayerWithStoryPlayStrategy::onEnter()
{
    if (const auto scene = getScene()) {
        scene->addCharactersAndBeginGame(true);
    }
}

void SoloPlayerWithStoryPlayStrategy::onInitGame()
{
    if (const auto scene = getScene()) {
        scene->initializeGame();
    }
}

std::shared_ptr<const SceneStrategy> SoloPlayerWithStoryPlayStrategy::getCurrentSceneStrategy()
{
    std::shared_ptr<StudentScene> current;
    // Without a learner the scene stays null and the resolver gives the default level.
    if (const auto studentId = getStudentId()) {
        FullAppStrategy app;
        current = app.getCurrentSceneFor(*studentId);
    }
    return SceneStrategyResolver::getSharedInstance().findStrategyFor(current);
}

std::shared_ptr<CandyCounter> SoloPlayerWithStoryPlayStrategy::getCandyCounter(double x, double y,
                                                                               const std::string& iconName)
{
    // Starts from the base's existing count and the record's target.
    return ProgressBarCandyCounter::create(getExistingCandiesCount(), gameBoardDetail()->totalCandiesToCollect(), x, y,
                                           iconName);
}

int SoloPlayerWithStoryPlayStrategy::getSettingsButtonOpacityFor(int attempt) const
{
    // Attempt 0 gives opacity 0; every later attempt uses the base's value.
    return attempt == 0 ? 0 : BasePlayStrategy::getSettingsButtonOpacityFor(attempt);
}

} // namespace quorvane
