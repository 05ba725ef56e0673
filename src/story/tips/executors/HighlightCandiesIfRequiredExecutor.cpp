/*
 * Pulses the candy counter once per board, when the stored candy total plus the candies eaten in
 * this round equals the strategy's target.
 */
#include "story/tips/executors/HighlightCandiesIfRequiredExecutor.h"

#include "board/CandyCounter.h"
#include "board/SceneStrategy.h"
#include "story/tips/TipScene.h"

namespace quorvane {

void HighlightCandiesIfRequiredExecutor::executeFor(TipScene& scene,
                                                    const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                                                    const Parameters& gameParameters, const TipStudent& student)
{
    BaseTipExecutor::executeFor(scene, sceneStrategy, gameParameters, student);
    if (auto counter = scene.candiesEatenLabel()) {
        counter->inflateDeflateFor(HighlightSeconds);
    }
}

// Example: a stored total of 18 and 2 eaten this round against a target of 20 give 20 == 20, so
// the tip is due. Once it has run, its execution count is no longer zero and it refuses. A missing
// strategy also refuses.
bool HighlightCandiesIfRequiredExecutor::isValidFor(TipScene& scene,
                                                    const std::shared_ptr<const SceneStrategy>& sceneStrategy, int, int,
                                                    const TipStudent& student)
{
    // The stored total does not move during the round; the round's own count does.
    return getExecutionCount() == 0 && sceneStrategy
        && student.totalCandies + scene.getCandiesEaten() == sceneStrategy->getTotalCandiesToCollect();
}

} // namespace quorvane
