#pragma once
// The coach speaks through the board's speech bubble: the tip's text with
// its markers filled in, at the frame's direction and font, with its voices.
// Done once the bubble shows its tap label. Made by the tip runner.
#include "story/tips/BaseTipExecutor.h"

namespace quorvane {

class GameConversationExecutor : public BaseTipExecutor {
public:
    static constexpr double FadeInOpacity = 1.0;
    static constexpr double FadeSeconds = 0.1;

    void executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                    const Parameters& gameParameters, const TipStudent& student) override;
    void onTouchEnd() override;
    bool isTipExecuted() const override;

private:
    void showSpeechBubble();
};

} // namespace quorvane
