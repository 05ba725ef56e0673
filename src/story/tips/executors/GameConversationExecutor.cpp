/*
 * Shows the tip's conversation in the board's speech bubble after the tip's delay, taking the
 * overlay away first. The bubble fades in; when the finger lifts, the voices stop and it fades
 * out. Whether the tip is done is read from the bubble each time it is asked.
 */
#include "story/tips/executors/GameConversationExecutor.h"

#include "platform/engine/Node.h"
#include "story/frames/ConversationFrameData.h"
#include "story/speech/BaseSpeechStrategy.h"
#include "story/speech/SpeechBubble.h"
#include "story/tips/TipScene.h"

namespace quorvane {

void GameConversationExecutor::executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                                          const Parameters& gameParameters, const TipStudent& student)
{
    BaseTipExecutor::executeFor(scene, sceneStrategy, gameParameters, student);
    runAfterDuration([](BaseTipExecutor& tip) { static_cast<GameConversationExecutor&>(tip).showSpeechBubble(); });
}

void GameConversationExecutor::onTouchEnd()
{
    stopAllVoices();
    if (auto bubble = scene ? scene->speechBubble() : nullptr) {
        bubble->fadeTo(0.0, FadeSeconds);
    }
}

bool GameConversationExecutor::isTipExecuted() const
{
    // Without a scene or a bubble the tip counts as done, so a blocking moment is never held by a
    // bubble that cannot finish.
    auto bubble = scene ? scene->speechBubble() : nullptr;
    return !bubble || bubble->hasFinishedSpeaking();
}

void GameConversationExecutor::showSpeechBubble()
{
    if (auto overlay = scene->getOverlay()) {
        overlay->removeFromParent();
    }
    auto bubble = scene->speechBubble();
    if (!bubble) {
        // Without a bubble nothing is shown, though the overlay has already been removed.
        return;
    }
    const ConversationFrameData conversation = tipData().getConversationFrameData();
    bubble->updateSpeech(getFormattedText(conversation.getText().value_or("")), conversation.getDirection(), nullptr,
                         conversation.getFontFor(nullptr, bubble->fontName()),
                         conversation.getFontSizeFor(nullptr, bubble->fontSize()), BaseSpeechStrategy::NoMaxWidth,
                         getVoices(conversation));
    bubble->fadeTo(FadeInOpacity, FadeSeconds);
}

} // namespace quorvane
