/*
 * Plays the land-fall frame directly instead of building a sprite action. It finds two of the
 * story scene's children by tag, plays a thump, and gives each the same three-step shake; the
 * middle piece then also drops FallDepth.
 */
#include "story/executors/LandFallAnimationExecutor.h"

#include "platform/engine/actions/MoveBy.h"
#include "platform/engine/actions/Sequence.h"
#include "story/StoryScene.h"

namespace quorvane {

namespace {
// Left 10, right 20, left 10: three 0.1 s moves that end where they began.
std::vector<std::shared_ptr<FiniteTimeAction>> shake()
{
    using Fall = LandFallAnimationExecutor;
    return {MoveBy::create(Fall::ShakeSeconds, Point{-Fall::ShakeWidth, 0.0}),
            MoveBy::create(Fall::ShakeSeconds, Point{2.0 * Fall::ShakeWidth, 0.0}),
            MoveBy::create(Fall::ShakeSeconds, Point{-Fall::ShakeWidth, 0.0})};
}
} // namespace

std::shared_ptr<SceneData> LandFallAnimationExecutor::executeFor(const std::shared_ptr<StoryScene>& scene,
                                                                 const FrameData& frameData,
                                                                 std::shared_ptr<SceneData> sceneData)
{
    initProperties(scene, frameData, std::move(sceneData));
    if (!scene) {
        return getSceneData();
    }
    // Either child may be missing; a missing one is skipped, while the sound still plays.
    auto row = scene->getChildByTag(RowWithHoleTag);
    auto piece = scene->getChildByTag(MiddlePieceTag);
    scene->playSound(ThumpSound);
    if (row) {
        row->runAction(Sequence::create(shake()));
    }
    if (piece) {
        // The fall comes after the shake: 0.3 s of shaking, then 1.5 s moving 1000 down.
        auto steps = shake();
        steps.push_back(MoveBy::create(FallSeconds, Point{0.0, -FallDepth}));
        piece->runAction(Sequence::create(std::move(steps)));
    }
    return getSceneData();
}

} // namespace quorvane
