#pragma once
// Points the speech bubble at the settings button; once the child taps on,
// the button dims and the skill filter opens. Done once the bubble shows its
// tap label. Made by the tip runner.
#include "story/tips/BaseTipExecutor.h"

namespace quorvane {

class WhereToSeeSettingExecutor : public BaseTipExecutor {
public:
    static constexpr double IconOpacity = 1.0;
    static constexpr double DimmedIconOpacity = 0.7;
    static constexpr double BubbleOpacity = 240.0;
    static constexpr double FadeSeconds = 0.3;

    void executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                    const Parameters& gameParameters, const TipStudent& student) override;
    void onTouchEnd() override;
    bool isTipExecuted() const override;

private:
    void highlightCandyCount();
    std::shared_ptr<Node> settingsIcon() const;
};

} // namespace quorvane
