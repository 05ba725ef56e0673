#include "story/executors/ResizeAnimationExecutor.h"

#include "platform/engine/actions/ScaleBy.h"
#include "spdlog/spdlog.h"
#include "story/frames/AnimationFrameData.h"

namespace quorvane {

std::shared_ptr<FiniteTimeAction> ResizeAnimationExecutor::getSpriteAction()
{
    const AnimationFrameData animation(getFrameData());
    if (getFrameData().find(AnimationFrameData::RatioKey) == nullptr) {
        // Kept as the data says (a scale to nothing), but worth a look.
        spdlog::warn("ResizeAnimation without \"ratio\" scales its target to nothing");
    }
    return ScaleBy::create(getDurationLogged(), animation.getRatio());
}

} // namespace quorvane
