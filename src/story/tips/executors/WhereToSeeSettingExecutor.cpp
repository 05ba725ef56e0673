/*
 * Points the speech bubble at the settings button's icon and, once the touch ends, hands over to
 * the skill filter. executeFor defers highlightCandyCount, which brightens the icon, speaks the
 * tip left-up at it and fades the bubble in. onTouchEnd hides the bubble, stops the voices, then
 * dims the icon and opens the filter only after that fade ends, by chaining both in a Sequence.
 * With no icon, the filter opens at once. settingsIcon looks the button up by tag on each call, so
 * no method keeps a pointer to it.
 */
#include "story/tips/executors/WhereToSeeSettingExecutor.h"

#include "characters/GameController.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/FadeTo.h"
#include "platform/engine/actions/Sequence.h"
#include "shell/media/FontUtil.h"
#include "shell/widgets/IconWithText.h"
#include "story/frames/ConversationFrameData.h"
#include "story/speech/BaseSpeechStrategy.h"
#include "story/speech/SpeechBubble.h"
#include "story/speech/SpeechDirection.h"
#include "story/tips/TipScene.h"

namespace quorvane {

void WhereToSeeSettingExecutor::executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                                           const Parameters& gameParameters, const TipStudent& student)
{
    BaseTipExecutor::executeFor(scene, sceneStrategy, gameParameters, student);
    runAfterDuration([](BaseTipExecutor& tip) { static_cast<WhereToSeeSettingExecutor&>(tip).highlightCandyCount(); });
}

void WhereToSeeSettingExecutor::onTouchEnd()
{
    if (!scene) {
        return;
    }
    if (auto bubble = scene->speechBubble()) {
        bubble->fadeTo(0.0, FadeSeconds);
    }
    // The tip's voice lines are stopped before the filter is shown.
    stopAllVoices();
    // The lambda captures the scene as a raw pointer rather than this, while CallFunc itself is
    // given a weak reference to this executor.
    TipScene* board = scene;
    auto openFilter = CallFunc::create(weak_from_this(), [board] { board->showSkillFilter(); });
    if (auto icon = settingsIcon()) {
        // The fade comes first: openFilter runs only after the icon reaches DimmedIconOpacity
        // (0.7) over FadeSeconds (0.3 s).
        icon->runAction(Sequence::create({FadeTo::create(FadeSeconds, DimmedIconOpacity), openFilter}));
    } else {
        // With no icon there is nothing to fade, so the filter opens immediately.
        board->showSkillFilter();
    }
}

bool WhereToSeeSettingExecutor::isTipExecuted() const
{
    auto bubble = scene ? scene->speechBubble() : nullptr;
    return !bubble || bubble->hasFinishedSpeaking();
}

void WhereToSeeSettingExecutor::highlightCandyCount()
{
    // A missing icon leaves the bubble with a nullptr anchor, but the tip is still spoken.
    auto icon = settingsIcon();
    if (icon) {
        icon->runAction(FadeTo::create(FadeSeconds, IconOpacity));
    }
    auto bubble = scene->speechBubble();
    if (!bubble) {
        return;
    }
    const ConversationFrameData conversation = tipData().getConversationFrameData();
    bubble->updateSpeech(tipData().getText().value_or(""), SpeechDirectionLeftUp, icon,
                         conversation.getFontFor(nullptr, FontUtil::storyFont()), tipFontSize(),
                         BaseSpeechStrategy::NoMaxWidth, getVoices(conversation));
    bubble->fadeTo(BubbleOpacity, FadeSeconds);
}

std::shared_ptr<Node> WhereToSeeSettingExecutor::settingsIcon() const
{
    // The button is found by GameController::SettingsButtonTag among the scene node's children. A
    // missing child, or one that is not an IconWithText, yields nullptr.
    auto button =
        std::dynamic_pointer_cast<IconWithText>(scene->getSceneNode().getChildByTag(GameController::SettingsButtonTag));
    // Only the icon sprite is returned, so both the fades and the bubble's anchor act on the icon
    // and not the text.
    return button ? std::static_pointer_cast<Node>(button->getIconSprite()) : nullptr;
}

} // namespace quorvane
