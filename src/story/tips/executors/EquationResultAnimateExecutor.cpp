#include "story/tips/executors/EquationResultAnimateExecutor.h"

#include "characters/GameController.h"
#include "platform/engine/Node.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/FadeTo.h"
#include "platform/engine/actions/ScaleBy.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Spawn.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "story/frames/ConversationFrameData.h"
#include "story/tips/TipScene.h"

namespace quorvane {

void EquationResultAnimateExecutor::executeFor(TipScene& scene,
                                               const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                                               const Parameters& gameParameters, const TipStudent& student)
{
    BaseTipExecutor::executeFor(scene, sceneStrategy, gameParameters, student);
    isExecuted = false;
    runAfterDuration(
        [](BaseTipExecutor& tip) { static_cast<EquationResultAnimateExecutor&>(tip).playVoicesAndAnimateResult(); });
}

void EquationResultAnimateExecutor::playVoicesAndAnimateResult()
{
    const auto voices = getVoices(tipData().getConversationFrameData());
    highlightEquationResult();
    if (scene->isVoiceEnabled()) {
        auto queue = std::make_shared<VoicesData>(voices, std::weak_ptr<void>(), nullptr);
        QuorvaneCocosUtil::getSharedInstance().enqueueVoices(queue);
    }
}

void EquationResultAnimateExecutor::highlightEquationResult()
{
    Node& board = scene->getSceneNode();
    auto prompt = board.getChildByTag(GameController::PromptLabelTag);
    auto overlay = scene->getOverlay();
    if (!prompt) {
        // Nothing to count down over: the round must not wait for it.
        isExecuted = true;
        scene->onDynamicTipExecuted();
        return;
    }
    // A bubble tip before this one takes the overlay away; the countdown then
    // runs on the prompt where it stands rather than off the stage.
    const int boardZ = prompt->getZOrder();
    if (overlay) {
        prompt->removeFromParentAndCleanup(false);
        overlay->addChild(prompt, PromptOnOverlayZ);
    }

    const double wait = QuorvaneCocosUtil::getSharedInstance().isSoundAndSwitchEnabled()
        ? SoundDelaySeconds
        : scene->getDefaultDelayBeforeGameStart();
    // Each step finds the tip again through a weak pointer and asks for its
    // scene: the child may leave the board during the countdown, and the
    // actions on the prompt would outlive the tip.
    std::weak_ptr<BaseTipExecutor> weakTip = weak_from_this();
    auto self = [weakTip]() -> EquationResultAnimateExecutor* {
        auto* tip = static_cast<EquationResultAnimateExecutor*>(weakTip.lock().get());
        return tip && tip->scene ? tip : nullptr;
    };
    auto message = [self](const char* text) {
        return CallFunc::create([self, text] {
            if (auto* tip = self()) {
                tip->showMessage(text);
            }
        });
    };
    std::weak_ptr<Node> weakOverlay = overlay;
    std::weak_ptr<Node> weakPrompt = prompt;
    auto settle = CallFunc::create([self, weakOverlay] {
        if (auto* tip = self()) {
            tip->beginSettling(weakOverlay.lock());
        }
    });
    auto backToBoard = CallFunc::create([self, weakPrompt, boardZ] {
        // Back at its old z, so the board's layers stack as before the tip;
        // nothing to do when it never left the board.
        auto* tip = self();
        auto promptNode = weakPrompt.lock();
        if (!tip || !promptNode || promptNode->getParent() == &tip->scene->getSceneNode()) {
            return;
        }
        promptNode->removeFromParentAndCleanup(false);
        tip->scene->getSceneNode().addChild(promptNode, boardZ);
    });
    prompt->runAction(Sequence::create({
        message(WaitText),
        DelayTime::create(wait),
        Spawn::create({FadeTo::create(GrowSeconds, PromptOpacity), ScaleBy::create(GrowSeconds, GrowScale)}),
        DelayTime::create(BeforeReadySeconds),
        message(ReadyText),
        DelayTime::create(ReadySeconds),
        message(SetText),
        DelayTime::create(SetSeconds),
        message(GoText),
        DelayTime::create(GoSeconds),
        settle,
        Spawn::create(
            {ScaleBy::create(SettleSeconds, SettleScale), FadeTo::create(SettleSeconds, SettledPromptOpacity)}),
        backToBoard,
    }));
}

void EquationResultAnimateExecutor::beginSettling(const std::shared_ptr<Node>& overlay)
{
    scene->hideHud();
    if (overlay) {
        overlay->runAction(FadeTo::create(SettleSeconds, 0.0));
    }
    isExecuted = true;
    scene->onDynamicTipExecuted();
}

void EquationResultAnimateExecutor::showMessage(const char* message)
{
    scene->setupHudWithMessage(message);
}

} // namespace quorvane
