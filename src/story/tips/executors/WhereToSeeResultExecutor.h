#pragma once
// Points the speech bubble at the prompt, which lights up while the bubble
// shows and returns to its resting look after. Done once the bubble shows its
// tap label. Made by the tip runner.
#include "story/tips/BaseTipExecutor.h"

namespace quorvane {

class WhereToSeeResultExecutor : public BaseTipExecutor {
public:
    static constexpr double PromptOpacity = 1.0;
    // Fully drawn: the prompt rests on a plate and must stay readable there.
    static constexpr double RestingPromptOpacity = 1.0;
    static constexpr double BubbleOpacity = 240.0;
    static constexpr double FadeSeconds = 0.3;

    void executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                    const Parameters& gameParameters, const TipStudent& student) override;
    void onTouchEnd() override;
    bool isTipExecuted() const override;

private:
    void highlightCandyCount();
};

} // namespace quorvane
