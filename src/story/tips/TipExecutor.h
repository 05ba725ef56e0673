#pragma once
// The tip runner of a board scene. It loads the tips file once, when the
// board enters, and at each moment of the round runs the moment's tips in
// file order; a blocking tip holds the rest of the moment until it is done
// (a lifted finger, the tip's own report or the board's word), after which
// the moment is run again from the top and the tips already run refuse.
// When a moment's tips are over the board is told. The board scene owns the
// runner, routes touches to it while a tip blocks and tells it when it
// leaves; until then the scene it was given stays valid. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "data/names/ScreenNames.h"
#include "story/tips/TipDataBuilder.h"
#include "story/tips/TipExecutionStatus.h"

namespace quorvane {

class SceneStrategy;
class TipFrameExecutor;
class TipScene;
class TipStudentSource;

class TipExecutor {
public:
    using Parameters = TipExecutionStatus::Parameters;
    using TipList = TipDataBuilder::TipList;

    // The scene type whose tips file the board uses.
    static constexpr const char* BoardSceneName = ScreenNames::VortleScene;
    static constexpr const char* BlockingTipWarning = "####Tip is blocking... Waiting...#########";

    // Without a source the learner is read from the store.
    TipExecutor(TipScene& scene, std::shared_ptr<const SceneStrategy> sceneStrategy, std::int32_t studentId,
                bool instructions, std::shared_ptr<TipStudentSource> students = nullptr);
    // As above over tips already built (tests, other tips files).
    TipExecutor(TipScene& scene, std::shared_ptr<const SceneStrategy> sceneStrategy, std::int32_t studentId,
                bool instructions, std::map<std::string, TipList> tips, std::shared_ptr<TipStudentSource> students);

    // Runs the moment's tips until one blocks or all are over.
    std::shared_ptr<TipExecutionStatus> executeTipOnEvent(const std::string& event, const Parameters& gameParameters,
                                                          std::int32_t studentId);
    void onTouchBegan(const TipExecutionStatus& status);
    // A finger went up while a tip blocks: ends it when it is done and goes on.
    std::shared_ptr<TipExecutionStatus> onTouchEnded(const TipExecutionStatus& status, std::int32_t studentId);
    // The board asks the waiting tip to go on.
    std::shared_ptr<TipExecutionStatus> onContinueExecution(const TipExecutionStatus& status, std::int32_t studentId);
    // A tip reported itself done. Goes on for a timed block as for a plain
    // one: nothing else would ever end a timed bubble or voice tip in solo play.
    std::shared_ptr<TipExecutionStatus> onDynamicTipExecuted(const TipExecutionStatus& status, std::int32_t studentId);
    // The board leaves: the scene and the current tip are dropped, every tip is told.
    void onBeforeExit();

    // The board rounds the learner has played (one more without
    // instructions): 0 on the very first board, where the tutorial runs.
    int getAttempt() const { return attempts; }
    int getRuveduzAttempts() const { return ruveduzAttempts; }
    const std::shared_ptr<TipFrameExecutor>& tipExecutor() const { return current; }
    void setTipExecutor(std::shared_ptr<TipFrameExecutor> tip) { current = std::move(tip); }
    const std::shared_ptr<TipExecutionStatus>& getTipExecutionStatus() const { return status; }
    // The tips of the moment; empty for an unknown one.
    const TipList& tipsFor(const std::string& event) const;

private:
    // Goes on with the moment the status names.
    std::shared_ptr<TipExecutionStatus> resume(const TipExecutionStatus& from, std::int32_t studentId);

    std::shared_ptr<const SceneStrategy> sceneStrategy;
    std::shared_ptr<TipStudentSource> students;
    int attempts = 0;
    int ruveduzAttempts = 0;
    std::map<std::string, TipList> data;
    TipScene* scene = nullptr;
    std::shared_ptr<TipExecutionStatus> status = std::make_shared<TipExecutionStatus>();
    std::shared_ptr<TipFrameExecutor> current;
};

} // namespace quorvane
