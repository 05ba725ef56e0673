/*
 * Points the speech bubble at the prompt label. executeFor sets up the base tip and defers
 * highlightCandyCount, which fades the prompt to PromptOpacity, speaks the tip left-up with the
 * prompt node itself as the anchor, and fades the bubble in using the conversation's font. A touch
 * end fades the bubble out and returns the prompt to RestingPromptOpacity; both opacities are 1.0,
 * so the prompt stays fully drawn. The tip is done once the bubble has finished speaking or is
 * missing.
 */
#include "story/tips/executors/WhereToSeeResultExecutor.h"

#include "platform/engine/Node.h"
#include "platform/engine/actions/FadeTo.h"
#include "shell/media/FontUtil.h"
#include "story/frames/ConversationFrameData.h"
#include "story/speech/BaseSpeechStrategy.h"
#include "story/speech/SpeechBubble.h"
#include "story/speech/SpeechDirection.h"
#include "story/tips/TipScene.h"

namespace quorvane {

void WhereToSeeResultExecutor::executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                                          const Parameters& gameParameters, const TipStudent& student)
{
    BaseTipExecutor::executeFor(scene, sceneStrategy, gameParameters, student);
    // The callback captures nothing and casts the executor it is passed back to this class.
    runAfterDuration([](BaseTipExecutor& tip) { static_cast<WhereToSeeResultExecutor&>(tip).highlightCandyCount(); });
}

void WhereToSeeResultExecutor::onTouchEnd()
{
    // A touch while scene is still null is ignored.
    if (!scene) {
        return;
    }
    if (auto bubble = scene->speechBubble()) {
        bubble->fadeTo(0.0, FadeSeconds);
    }
    if (auto prompt = scene->promptLabel()) {
        // The prompt is faded by running a FadeTo action on it, over the same FadeSeconds as the
        // bubble.
        prompt->runAction(FadeTo::create(FadeSeconds, RestingPromptOpacity));
    }
}

bool WhereToSeeResultExecutor::isTipExecuted() const
{
    auto bubble = scene ? scene->speechBubble() : nullptr;
    // A missing scene or bubble counts as done.
    return !bubble || bubble->hasFinishedSpeaking();
}

void WhereToSeeResultExecutor::highlightCandyCount()
{
    auto prompt = scene->promptLabel();
    if (prompt) {
        prompt->runAction(FadeTo::create(FadeSeconds, PromptOpacity));
    }
    auto bubble = scene->speechBubble();
    if (!bubble) {
        return;
    }
    const ConversationFrameData conversation = tipData().getConversationFrameData();
    bubble->updateSpeech(tipData().getText().value_or(""), SpeechDirectionLeftUp, prompt,
                         conversation.getFontFor(nullptr, FontUtil::storyFont()), tipFontSize(),
                         BaseSpeechStrategy::NoMaxWidth, getVoices(conversation));
    bubble->fadeTo(BubbleOpacity, FadeSeconds);
}

} // namespace quorvane
