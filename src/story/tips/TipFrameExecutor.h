#pragma once
// What every tip executor offers the tip runner: whether it is due, running
// it, the touches while it blocks, whether it may be ended, being told to go
// on, and leaving. One executor per frame of the tips file, made once per
// board scene and owned by the runner.
#include <map>
#include <memory>
#include <string>

#include "story/tips/TipData.h"
#include "story/tips/TipStudent.h"

namespace quorvane {

class SceneStrategy;
class TipScene;

class TipFrameExecutor {
public:
    using Parameters = std::map<std::string, std::string>;

    virtual ~TipFrameExecutor() = default;

    virtual void executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                            const Parameters& parameters, const TipStudent& student) = 0;
    virtual bool isValidFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                            int totalAttempts, int ruveduzAttempts, const TipStudent& student) = 0;
    // A finger went down while this tip blocks.
    virtual void onTouchBegan() = 0;
    // The tip is done and the finger went up: it tidies up.
    virtual void onTouchEnd() = 0;
    // The board scene is leaving.
    virtual void onBeforeExit() = 0;
    // Whether a blocking tip may be ended.
    virtual bool isTipExecuted() const = 0;
    // The board asks a waiting tip to go on.
    virtual void onContinueExecution() = 0;
    virtual const TipData& tipData() const = 0;
    virtual void setTipData(TipData data) = 0;
};

} // namespace quorvane
