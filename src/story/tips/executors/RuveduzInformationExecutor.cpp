/*
 * Has the board's opponent speak the strategy's dialog in the speech bubble after the tip's delay.
 * The tip is due once per board, and only when all of these hold: the tip's times allow the
 * current opponent attempts and play mode, and the strategy shows the opponent and has a dialog.
 */
#include "story/tips/executors/RuveduzInformationExecutor.h"

#include "board/SceneStrategy.h"
#include "characters/Character.h"
#include "story/speech/SpeechBubble.h"
#include "story/tips/TipScene.h"

namespace quorvane {

void RuveduzInformationExecutor::executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                                            const Parameters& gameParameters, const TipStudent& student)
{
    BaseTipExecutor::executeFor(scene, sceneStrategy, gameParameters, student);
    runAfterDuration([](BaseTipExecutor& tip) { static_cast<RuveduzInformationExecutor&>(tip).showSpeechBubble(); });
}

bool RuveduzInformationExecutor::isValidFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                                            int, int ruveduzAttempts, const TipStudent&)
{
    return getExecutionCount() == 0 && tipData().isValidTimes(ruveduzAttempts, scene.getPlayMode()) && sceneStrategy
        && sceneStrategy->getIsRuveduzToBeShown() && sceneStrategy->getRuveduzDialog().has_value();
}

void RuveduzInformationExecutor::onTouchEnd()
{
    // Only fades the bubble out; unlike the conversation tip, it stops no voices.
    if (auto bubble = scene ? scene->speechBubble() : nullptr) {
        bubble->fadeTo(0.0, FadeSeconds);
    }
}

void RuveduzInformationExecutor::showSpeechBubble()
{
    auto bubble = scene->speechBubble();
    auto ruveduz = scene->getBadCharacter();
    // A missing bubble, opponent or strategy shows nothing.
    if (!bubble || !ruveduz || !sceneStrategy) {
        return;
    }
    const ConversationFrameData conversation = tipData().getConversationFrameData();
    // The bubble is pinned to the opponent's root node and uses the opponent's font. Only the
    // direction comes from the frame.
    bubble->updateSpeech(sceneStrategy->getRuveduzDialog(), conversation.getDirection(), ruveduz->getRootNode(),
                         ruveduz->fontName(), ruveduz->fontSize(), std::nullopt);
    bubble->fadeTo(BubbleOpacity, FadeSeconds);
}

} // namespace quorvane
