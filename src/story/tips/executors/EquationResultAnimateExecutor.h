#pragma once
// The start of the round: the prompt moves onto the overlay, the waiting
// display reads "Wait..", then the prompt grows in and "Ready..", "Set..",
// "Go!" follow; the overlay fades and the prompt goes back to the board.
// The voices (the answer read aloud) play when the strategy's voice switch
// is on. Done, and says so, as the last phase begins. Made by the tip runner.
#include <array>

#include "story/tips/BaseTipExecutor.h"

namespace quorvane {

class EquationResultAnimateExecutor : public BaseTipExecutor {
public:
    static constexpr const char* WaitText = "Wait..";
    static constexpr const char* ReadyText = "Ready..";
    static constexpr const char* SetText = "Set..";
    static constexpr const char* GoText = "Go!";
    static constexpr int PromptOnOverlayZ = 51;
    // The wait while the answer is read out, when sound can be heard.
    static constexpr double SoundDelaySeconds = 3.0;
    static constexpr double GrowSeconds = 0.5;
    static constexpr double GrowScale = 1.5;
    static constexpr double PromptOpacity = 1.0;
    static constexpr double BeforeReadySeconds = 0.25;
    static constexpr double ReadySeconds = 0.4;
    static constexpr double SetSeconds = 0.4;
    static constexpr double GoSeconds = 0.25;
    static constexpr double SettleSeconds = 1.0;
    static constexpr double SettleScale = 2.0 / 3.0;
    // The board's prompt rests fully drawn on its plate, so it stays readable
    // on the sky once the countdown is over.
    static constexpr double SettledPromptOpacity = 1.0;

    void executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                    const Parameters& gameParameters, const TipStudent& student) override;
    bool isTipExecuted() const override { return isExecuted; }

private:
    void playVoicesAndAnimateResult();
    void highlightEquationResult();
    // The last phase begins: hud off, overlay fading, done.
    void beginSettling(const std::shared_ptr<Node>& overlay);
    void showMessage(const char* message);

    bool isExecuted = false;
};

} // namespace quorvane
