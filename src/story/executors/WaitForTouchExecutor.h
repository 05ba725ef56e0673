#pragma once
// The "WaitForTouch" frame: ends on the first tap the scene forwards. It
// closes every cut-scene, so while it waits a tap cue ("Tap To Continue"
// and a tapping hand) shows low on the screen, and the last line's bubble
// drops its own cue: one sign, where the child looks for it. Owned by the
// story scene for its frame; the cue goes with the frame.
#include <memory>

#include "story/executors/BaseExecutor.h"

namespace quorvane {

class TapCue;

class WaitForTouchExecutor : public BaseExecutor {
public:
    // The cue's height above the bottom of the view, and the z above the cast.
    static constexpr double CueHeightShare = 0.09;
    // The words are never smaller than this share of the view's height.
    static constexpr double CueMinFontShare = 0.05;
    static constexpr int CueZ = 5000;
    static constexpr const char* CueText = "Tap To Continue";
    static constexpr const char* CueWhat = "end of the scene";

    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;
    void onGesture(int gesture) override;
    void onBeforeEndExecution() override;
    bool reportsEnd() const override { return true; }

    const std::shared_ptr<TapCue>& getTapCue() const { return cue; }

private:
    void removeCue();

    std::shared_ptr<TapCue> cue;
};

} // namespace quorvane
