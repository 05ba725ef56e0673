#pragma once
// Points the speech bubble at the candy counter, which lights up while the
// bubble shows. Done once the bubble shows its tap label. Made by the tip runner.
#include "story/tips/BaseTipExecutor.h"

namespace quorvane {

class WhereToSeeCandyCountExecutor : public BaseTipExecutor {
public:
    static constexpr double HighlightOpacity = 240.0;
    static constexpr double HighlightSeconds = 0.5;
    static constexpr double BubbleFadeOutSeconds = 0.1;
    static constexpr double DimmedOpacity = 80.0;
    static constexpr double DimSeconds = 1.0;

    void executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                    const Parameters& gameParameters, const TipStudent& student) override;
    void onTouchEnd() override;
    bool isTipExecuted() const override;

private:
    void highlightCandyCount();
};

} // namespace quorvane
