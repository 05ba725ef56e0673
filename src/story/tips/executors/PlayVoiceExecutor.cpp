/*
 * Plays the tip's voices after its delay and marks the tip done when the voice queue reports them
 * played out. Leaving the board detaches the tip from the voices still queued.
 */
#include "story/tips/executors/PlayVoiceExecutor.h"

#include "platform/foundation/MainQueue.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "story/frames/ConversationFrameData.h"
#include "story/tips/TipScene.h"

namespace quorvane {

void PlayVoiceExecutor::executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                                   const Parameters& gameParameters, const TipStudent& student)
{
    BaseTipExecutor::executeFor(scene, sceneStrategy, gameParameters, student);
    // Cleared on each run, so every run waits for its own voices.
    isExecuted = false;
    runAfterDuration([](BaseTipExecutor& tip) { static_cast<PlayVoiceExecutor&>(tip).playVoices(); });
}

void PlayVoiceExecutor::onBeforeExit()
{
    if (voices) {
        voices->removeTarget();
        voices = nullptr;
    }
    BaseTipExecutor::onBeforeExit();
}

void PlayVoiceExecutor::playVoices()
{
    std::weak_ptr<BaseTipExecutor> weakTip = weak_from_this();
    // The player calls from its own thread; the tip answers on the main one.
    voices = std::make_shared<VoicesData>(getVoices(tipData().getConversationFrameData()), weakTip, [weakTip] {
        MainQueue::getSharedInstance().async([weakTip] {
            // The tip may be gone by the time the main queue runs this step; the report is then
            // dropped.
            if (auto tip = weakTip.lock()) {
                static_cast<PlayVoiceExecutor&>(*tip).voicesExecuted();
            }
        });
    });
    QuorvaneCocosUtil::getSharedInstance().enqueueVoices(voices);
}

void PlayVoiceExecutor::voicesExecuted()
{
    // A report that comes after leaving, or a second one, is ignored, so the board hears of the
    // end once.
    if (isExecuted || !scene) {
        return;
    }
    isExecuted = true;
    scene->onDynamicTipExecuted();
}

} // namespace quorvane
