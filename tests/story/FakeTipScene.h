#pragma once
// A stand-in for the board scene as the tips see it: a board node in the
// running scene holding the prompt (tag 9090, z 100) and the overlay, the
// story fixture's speech bubble, a candy counter that records what it is
// asked, and a record of what the runner and the tips told the board. Like
// the board it hands a tip's own "done" report back to the runner.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/CandyCounter.h"
#include "characters/GameController.h"
#include "platform/engine/Node.h"
#include "platform/foundation/Clock.h"
#include "story/speech/SpeechBubble.h"
#include "story/tips/TipExecutor.h"
#include "story/tips/TipScene.h"

namespace quorvane {

class RecordingCandyCounter : public CandyCounter {
public:
    double getWidth() const override { return 0.0; }
    void initWithExistingCandiesCount(std::int32_t, std::int32_t, double, double, const std::string&) override {}
    void addToParent(Node&, int) override {}
    void removeFromParentAndCleanup(bool) override {}
    void setVisible(bool) override {}
    std::shared_ptr<Node> getIcon() const override { return icon; }
    Point getIconPosition() const override { return {}; }
    void inflateDeflateFor(double seconds) override { highlights.push_back(seconds); }
    void fadeTo(double opacity, double duration) override { fades.push_back({opacity, duration}); }
    void update(std::int32_t, std::int32_t, std::int32_t, bool) override {}

    std::shared_ptr<Node> icon = Node::create();
    std::vector<double> highlights;
    std::vector<std::pair<double, double>> fades;
};

class FakeTipScene : public TipScene {
public:
    static constexpr int kPromptZ = 100;
    static constexpr std::int32_t kStudentId = 5;
    static constexpr std::int64_t kOverlayTag = 9189;

    explicit FakeTipScene(Node& parent)
    {
        parent.addChild(board);
        prompt->setOpacity(0.3);
        board->addChild(prompt, kPromptZ, GameController::PromptLabelTag);
        board->addChild(overlay, 50, kOverlayTag);
    }

    Node& getSceneNode() override { return *board; }
    void onTipForEventExecuted(const std::string& event) override
    {
        log.push_back("over:" + event);
        if (onMomentOver) {
            onMomentOver(event);
        }
    }
    void onBlockingTipExecuting() override { log.push_back("blocking"); }
    void onDynamicTipExecuted() override
    {
        log.push_back("tip done");
        tipDoneAt.push_back(Clock::current().now());
        if (runner && status) {
            status = runner->onDynamicTipExecuted(*status, kStudentId);
        }
    }
    std::shared_ptr<SpeechBubble> speechBubble() const override { return bubble; }
    std::shared_ptr<CandyCounter> candiesEatenLabel() const override { return counter; }
    std::shared_ptr<Node> promptLabel() const override { return prompt; }
    std::vector<std::shared_ptr<IconWithText>> floatingSprites() const override { return {}; }
    std::shared_ptr<Character> getBadCharacter() const override { return nullptr; }
    // As the board finds it: by its tag, so a removed overlay is none.
    std::shared_ptr<Node> getOverlay() const override { return board->getChildByTag(kOverlayTag); }
    bool isVoiceEnabled() const override { return voiceEnabled; }
    double getDefaultDelayBeforeGameStart() const override { return defaultDelay; }
    int getPlayMode() const override { return mode; }
    std::int32_t getCandiesEaten() const override { return candiesEaten; }
    void setupHudWithMessage(const std::string& message) override
    {
        hud.push_back(message);
        hudAt.push_back(Clock::current().now());
    }
    void hideHud() override { hud.push_back("(hidden)"); }
    bool showSkillFilter() override
    {
        log.push_back("skill filter");
        return true;
    }

    // Runs a moment as the board does, keeping the status it is handed.
    void run(const std::string& event, const TipExecutionStatus::Parameters& parameters = {})
    {
        status = runner->executeTipOnEvent(event, parameters, kStudentId);
    }
    void tap() { status = runner->onTouchEnded(*status, kStudentId); }

    std::shared_ptr<Node> board = Node::create();
    std::shared_ptr<Node> prompt = Node::create();
    std::shared_ptr<Node> overlay = Node::create();
    std::shared_ptr<SpeechBubble> bubble;
    std::shared_ptr<RecordingCandyCounter> counter = std::make_shared<RecordingCandyCounter>();
    std::unique_ptr<TipExecutor> runner;
    std::shared_ptr<TipExecutionStatus> status;
    std::function<void(const std::string&)> onMomentOver;
    bool voiceEnabled = true;
    double defaultDelay = 1.0;
    int mode = 0;
    std::int32_t candiesEaten = 0;
    std::vector<std::string> log;
    std::vector<std::string> hud;
    std::vector<double> hudAt;
    std::vector<double> tipDoneAt;
};

} // namespace quorvane
