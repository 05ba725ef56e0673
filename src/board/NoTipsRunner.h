#pragma once
// The tip runner of a board without coach tips: every moment is over at
// once, so the clock starts straight after "BeforeStart". Owned by the board.
#include "board/TipRunner.h"

namespace quorvane {

class VortleScene;

class NoTipsRunner : public TipRunner {
public:
    // The attempt number is taken once, as the board enters.
    NoTipsRunner(VortleScene& board, int attempt) : board(&board), attempt(attempt) {}

    void executeTipOnEvent(const std::string& event, const Parameters& gameParameters, std::int32_t studentId) override;
    bool isBlocked() const override { return false; }
    void onTouchBegan() override {}
    void onTouchEnded(std::int32_t) override {}
    void onContinueExecution(std::int32_t) override {}
    void onBeforeExit() override { board = nullptr; }
    int getAttempt() const override { return attempt; }

private:
    VortleScene* board;
    int attempt;
};

} // namespace quorvane
