#pragma once
// A screen that runs the board's coach tips over a stand-in board
// (`quorvane --screen TipDemo`): the prompt, a counter, a few candies and the
// speech bubble, with the real tips file at a learner's first attempt. Taps
// move the tips on as on the board. Built on every enter; the layer owns
// its tip runner and tells it when it leaves.
#include <memory>
#include <string>
#include <vector>

#include "shell/screens/QuorvaneLayerBase.h"
#include "story/tips/TipScene.h"

namespace quorvane {

class CandyCounter;
class Label;
class SceneNode;
class TipExecutionStatus;
class TipExecutor;

class TipDemoLayer : public QuorvaneLayerBase, public TipScene {
public:
    static constexpr const char* ScreenName = "TipDemo";
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/backgrounds/meadow.webp";
    static constexpr const char* CounterIcon = "counter-candy-blue";
    static constexpr const char* Answer = "7";
    static constexpr const char* ResultType = "Equal To";
    static constexpr int BubbleZ = 999;
    static constexpr int CandyZ = 5;
    static constexpr int OverlayZ = 50;
    static constexpr std::int64_t OverlayTag = 9189;
    static constexpr int PromptZ = 100;
    static constexpr int HudZ = 1000;
    // The board starts its tips a moment after it is built.
    static constexpr double TipsDelaySeconds = 0.5;

    static std::shared_ptr<SceneNode> scene();

    void onEnter() override;
    void onExit() override;
    bool touchBegan(Touch& touch, const TouchEvent& event) override;
    void touchEnded(Touch& touch, const TouchEvent& event) override;

    // --- TipScene ---
    Node& getSceneNode() override { return *this; }
    void onTipForEventExecuted(const std::string& event) override;
    void onBlockingTipExecuting() override {}
    void onDynamicTipExecuted() override;
    std::shared_ptr<SpeechBubble> speechBubble() const override { return bubble; }
    std::shared_ptr<CandyCounter> candiesEatenLabel() const override { return counter; }
    std::shared_ptr<Node> promptLabel() const override;
    std::vector<std::shared_ptr<IconWithText>> floatingSprites() const override { return candies; }
    std::shared_ptr<Character> getBadCharacter() const override { return nullptr; }
    std::shared_ptr<Node> getOverlay() const override { return getChildByTag(OverlayTag); }
    bool isVoiceEnabled() const override { return true; }
    double getDefaultDelayBeforeGameStart() const override { return 1.0; }
    int getPlayMode() const override { return 0; }
    std::int32_t getCandiesEaten() const override { return 0; }
    void setupHudWithMessage(const std::string& message) override;
    void hideHud() override;
    bool showSkillFilter() override { return false; }

private:
    void addBoard();
    void runTips(const std::string& event);

    std::shared_ptr<SpeechBubble> bubble;
    std::shared_ptr<CandyCounter> counter;
    std::vector<std::shared_ptr<IconWithText>> candies;
    std::shared_ptr<Label> hud;
    std::unique_ptr<TipExecutor> runner;
    std::shared_ptr<TipExecutionStatus> status;
};

} // namespace quorvane
