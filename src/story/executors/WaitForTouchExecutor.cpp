/*
 * Shows a tap cue while the frame waits and ends the frame on a gesture. executeFor hides the
 * speech bubble's own cue and adds a new TapCue centred near the bottom of the view. onGesture
 * removes the cue and reports the end, and onBeforeEndExecution also removes it, so the cue goes
 * however the frame ends. removeCue clears the pointer, so a second call does nothing.
 */
#include "story/executors/WaitForTouchExecutor.h"

#include <algorithm>

#include "shell/media/FontUtil.h"
#include "story/StoryScene.h"
#include "story/executors/SceneData.h"
#include "story/speech/SpeechBubble.h"
#include "story/speech/TapCue.h"

namespace quorvane {

std::shared_ptr<SceneData> WaitForTouchExecutor::executeFor(const std::shared_ptr<StoryScene>& scene,
                                                            const FrameData& frameData,
                                                            std::shared_ptr<SceneData> sceneData)
{
    initProperties(scene, frameData, std::move(sceneData));
    const auto& data = getSceneData();
    if (const auto bubble = data ? data->speechBubble() : nullptr) {
        bubble->hideTapCue();
    }
    if (scene) {
        // The font is the larger of the medium font size and CueMinFontShare of the view height;
        // on a view 1000 points high that floor is 50 points.
        const double fontSize =
            std::max(static_cast<double>(FontUtil::mediumFontSize()), getWinSize().height * CueMinFontShare);
        // The hand's height scales with the font size by TapCue's fixed ratio.
        cue = TapCue::create(fontSize * TapCue::HandHeightPerFontSize, CueWhat, CueText, FontUtil::headerFont(),
                             fontSize);
        cue->setPosition(Point{getWinSize().width / 2.0, getWinSize().height * CueHeightShare});
        scene->addChild(cue, CueZ);
        cue->show();
    }
    return getSceneData();
}

// Any gesture kind ends the frame; the argument is not read.
void WaitForTouchExecutor::onGesture(int)
{
    removeCue();
    reportEnd();
}

void WaitForTouchExecutor::onBeforeEndExecution()
{
    removeCue();
    BaseExecutor::onBeforeEndExecution();
}

void WaitForTouchExecutor::removeCue()
{
    if (cue) {
        cue->hide();
        cue->removeFromParentAndCleanup(true);
        cue.reset();
    }
}

} // namespace quorvane
