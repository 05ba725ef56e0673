/*
 * Spotlights the candy-eaten counter with the speech bubble. executeFor sets up the base tip and
 * defers highlightCandyCount through runAfterDuration. That step brightens the counter, fills the
 * bubble with the tip text pointing right-up at the counter's icon, and fades the bubble in. The
 * tip counts as done once the bubble has finished speaking. A touch end fades the bubble out and
 * dims the counter to DimmedOpacity over DimSeconds.
 */
#include "story/tips/executors/WhereToSeeCandyCountExecutor.h"

#include "board/CandyCounter.h"
#include "shell/media/FontUtil.h"
#include "story/frames/ConversationFrameData.h"
#include "story/speech/BaseSpeechStrategy.h"
#include "story/speech/SpeechBubble.h"
#include "story/speech/SpeechDirection.h"
#include "story/tips/TipScene.h"

namespace quorvane {

void WhereToSeeCandyCountExecutor::executeFor(TipScene& scene,
                                              const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                                              const Parameters& gameParameters, const TipStudent& student)
{
    BaseTipExecutor::executeFor(scene, sceneStrategy, gameParameters, student);
    // The callback captures nothing; it reaches highlightCandyCount through the executor it is
    // passed, cast back to this class.
    runAfterDuration(
        [](BaseTipExecutor& tip) { static_cast<WhereToSeeCandyCountExecutor&>(tip).highlightCandyCount(); });
}

void WhereToSeeCandyCountExecutor::onTouchEnd()
{
    // A touch while scene is still null does nothing.
    if (!scene) {
        return;
    }
    if (auto bubble = scene->speechBubble()) {
        bubble->fadeTo(0.0, BubbleFadeOutSeconds);
    }
    if (auto counter = scene->candiesEatenLabel()) {
        counter->fadeTo(DimmedOpacity, DimSeconds);
    }
}

bool WhereToSeeCandyCountExecutor::isTipExecuted() const
{
    auto bubble = scene ? scene->speechBubble() : nullptr;
    // With no scene or no bubble the tip reports done at once, so it holds nothing up.
    return !bubble || bubble->hasFinishedSpeaking();
}

void WhereToSeeCandyCountExecutor::highlightCandyCount()
{
    // Each part is optional: without the counter the bubble still speaks, but its anchor icon is
    // nullptr.
    auto counter = scene->candiesEatenLabel();
    if (counter) {
        counter->fadeTo(HighlightOpacity, HighlightSeconds);
    }
    auto bubble = scene->speechBubble();
    if (!bubble) {
        return;
    }
    const ConversationFrameData conversation = tipData().getConversationFrameData();
    bubble->updateSpeech(tipData().getText().value_or(""), SpeechDirectionRightUp,
                         counter ? counter->getIcon() : nullptr, FontUtil::storyFont(), tipFontSize(),
                         BaseSpeechStrategy::NoMaxWidth, getVoices(conversation));
    bubble->fadeTo(HighlightOpacity, HighlightSeconds);
}

} // namespace quorvane
