#pragma once
// The villain of the level says its taunt in the speech bubble, beside it.
// Due by the attempts of the current story scene, and only on a level that
// shows its villain and gives it a taunt. Made by the tip runner.
#include "story/tips/BaseTipExecutor.h"

namespace quorvane {

class RuveduzInformationExecutor : public BaseTipExecutor {
public:
    static constexpr double BubbleOpacity = 240.0;
    static constexpr double FadeSeconds = 0.1;

    void executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                    const Parameters& gameParameters, const TipStudent& student) override;
    bool isValidFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy, int totalAttempts,
                    int ruveduzAttempts, const TipStudent& student) override;
    void onTouchEnd() override;

private:
    void showSpeechBubble();
};

} // namespace quorvane
