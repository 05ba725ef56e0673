/*
 * Drives the scene's speech bubble for one line, or fades it out on a hide frame. On a shown line,
 * the executor watches the bubble's finished-speaking notification. When taps are ignored, that
 * notification ends the frame; otherwise a later tap ends it once the bubble has finished.
 * Whichever way the frame ends, the observer is removed before or at that point, and again in the
 * destructor.
 */
#include "story/executors/ConversationExecutor.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "characters/Character.h"
#include "data/util/QuorvaneUtil.h"
#include "platform/foundation/NotificationCenter.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "story/executors/SceneData.h"
#include "story/frames/ConversationFrameData.h"
#include "story/speech/SpeechBubble.h"

namespace quorvane {

ConversationExecutor::~ConversationExecutor()
{
    // Removes any observer that is still registered when the executor is released.
    stopObserving();
}

std::shared_ptr<SceneData> ConversationExecutor::executeFor(const std::shared_ptr<StoryScene>& scene,
                                                            const FrameData& frameData,
                                                            std::shared_ptr<SceneData> sceneData)
{
    initProperties(scene, frameData, std::move(sceneData));
    // A hide frame fades the bubble out and registers no observer.
    if (ConversationFrameData(frameData).isConversationToBeHidden()) {
        return hideConversation();
    }
    // A weak capture, so the notification centre does not keep the executor alive; once the
    // executor is gone, later posts do nothing.
    const std::weak_ptr<BaseExecutor> weak = weak_from_this();
    observer = NotificationCenter::defaultCenter().addObserver(
        SpeechBubble::FinishedSpeakingNotification, [weak](const Notification& notification) {
            if (auto self = std::static_pointer_cast<ConversationExecutor>(weak.lock())) {
                self->finishedSpeaking(notification);
            }
        });
    return showConversation();
}

std::shared_ptr<SceneData> ConversationExecutor::showConversation()
{
    const auto& sceneData = getSceneData();
    const auto bubble = sceneData ? sceneData->speechBubble() : nullptr;
    // Without a bubble the frame reports its end at once.
    if (!bubble) {
        // Nothing can show the line: the frame must not hold the scene.
        spdlog::error("Conversation: the cast has no speech bubble; frame ended");
        reportEnd();
        return sceneData;
    }
    const ConversationFrameData frame(getFrameData());
    // A speaker the cast does not hold narrates, as a line without one.
    std::shared_ptr<Character> speaker;
    if (const auto name = frame.getCharacterName()) {
        speaker = sceneData->getCharacterWithName(*name);
    }
    // Font, font size and anchor node come from the speaker when it is in the cast, and otherwise
    // from the bubble itself. Direction 0 is used only when there is no speaker.
    const Speech* reference = speaker ? static_cast<const Speech*>(speaker.get()) : bubble.get();
    // Whole points only: a conversion giving 37.5 becomes 37.
    const double defaultSize = std::trunc(QuorvaneUtil::getSharedInstance().unitToFontSize(DefaultFontUnits));
    bubble->updateSpeech(frame.getText(), speaker ? frame.getDirection() : 0, reference->getRootNode(),
                         frame.getFontFor(reference, FontUtil::headerFont()),
                         frame.getFontSizeFor(reference, defaultSize), frame.getMaxWidth(), frame.getVoices(), true);
    // Fades the bubble to 240 over 1 s.
    bubble->fadeTo(ShownOpacity, FadeSeconds);
    return sceneData;
}

std::shared_ptr<SceneData> ConversationExecutor::hideConversation()
{
    const auto& sceneData = getSceneData();
    if (sceneData && sceneData->speechBubble()) {
        sceneData->speechBubble()->fadeTo(0.0, FadeSeconds);
    }
    return sceneData;
}

void ConversationExecutor::finishedSpeaking(const Notification&)
{
    // Only when taps are ignored does the end of speech end the frame itself; otherwise the frame
    // waits for a tap.
    if (QuorvaneCocosUtil::getSharedInstance().isTapToContinueToBeIgnored()) {
        // onGesture ignores its argument, so 0 serves.
        onGesture(0);
    }
}

void ConversationExecutor::onGesture(int)
{
    const auto& sceneData = getSceneData();
    const auto bubble = sceneData ? sceneData->speechBubble() : nullptr;
    // A tap before the bubble has finished is ignored.
    if (bubble && bubble->hasFinishedSpeaking()) {
        // Observing stops before the end is reported, so a later notification cannot end the frame
        // again.
        stopObserving();
        reportEnd();
    }
}

void ConversationExecutor::onBeforeEndExecution()
{
    // Also covers a frame ended by other means than a tap or a notification.
    stopObserving();
    BaseExecutor::onBeforeEndExecution();
}

void ConversationExecutor::stopObserving()
{
    // Safe to call more than once: after the first call there is no observer left to remove.
    if (observer) {
        NotificationCenter::defaultCenter().removeObserver(*observer);
        observer.reset();
    }
}

} // namespace quorvane
