#pragma once
// The coach tips on the board: runs the tip runner over a board layer,
// answering the runner's questions about the scene from the board and
// keeping the status the runner hands back. The board owns it (through its
// hook) and tells it when it leaves; until then the board stays valid.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/TipRunner.h"
#include "story/tips/TipScene.h"

namespace quorvane {

class TipExecutionStatus;
class TipExecutor;
class VortleScene;

class BoardTipRunner : public TipRunner, public TipScene {
public:
    explicit BoardTipRunner(VortleScene& board);
    ~BoardTipRunner() override;

    // --- TipRunner ---
    void executeTipOnEvent(const std::string& event, const Parameters& gameParameters, std::int32_t studentId) override;
    bool isBlocked() const override;
    void onTouchBegan() override;
    void onTouchEnded(std::int32_t studentId) override;
    void onContinueExecution(std::int32_t studentId) override;
    void onBeforeExit() override;
    int getAttempt() const override;

    // --- TipScene ---
    Node& getSceneNode() override;
    void onTipForEventExecuted(const std::string& event) override;
    void onBlockingTipExecuting() override;
    void onDynamicTipExecuted() override;
    std::shared_ptr<SpeechBubble> speechBubble() const override;
    std::shared_ptr<CandyCounter> candiesEatenLabel() const override;
    std::shared_ptr<Node> promptLabel() const override;
    std::vector<std::shared_ptr<IconWithText>> floatingSprites() const override;
    std::shared_ptr<Character> getBadCharacter() const override;
    std::shared_ptr<Node> getOverlay() const override;
    bool isVoiceEnabled() const override;
    double getDefaultDelayBeforeGameStart() const override;
    int getPlayMode() const override;
    std::int32_t getCandiesEaten() const override;
    void setupHudWithMessage(const std::string& message) override;
    void hideHud() override;
    bool showSkillFilter() override;

private:
    std::int32_t studentId() const;

    VortleScene* board;
    std::unique_ptr<TipExecutor> runner;
    std::shared_ptr<TipExecutionStatus> status;
};

} // namespace quorvane
