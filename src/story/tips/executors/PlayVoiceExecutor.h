#pragma once
// Plays the tip's voices (whatever the voice switch says) and reports itself
// done when they are played out. The player reports from the audio thread;
// the report is brought to the main queue before the board hears of it.
// Made by the tip runner; the voice queue holds it weakly.
#include <memory>

#include "story/tips/BaseTipExecutor.h"

namespace quorvane {

class PlayVoiceExecutor : public BaseTipExecutor {
public:
    void executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                    const Parameters& gameParameters, const TipStudent& student) override;
    bool isTipExecuted() const override { return isExecuted; }
    void onBeforeExit() override;

private:
    void playVoices();
    void voicesExecuted();

    bool isExecuted = false;
    std::shared_ptr<VoicesData> voices;
};

} // namespace quorvane
