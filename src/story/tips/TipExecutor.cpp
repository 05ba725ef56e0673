/*
 * Runs the tips of one board moment in file order and reports back through one shared status.
 * executeTipOnEvent resets the status and runs each tip that isValidFor accepts. It stops at the
 * first blocking tip, leaving the moment and its parameters in the status. The touch, continue and
 * dynamic-tip calls later rerun that saved moment from its first tip, and each tip's isValidFor
 * decides again whether it runs. onBeforeExit drops the scene, after which a run returns at once
 * with a non-blocking status.
 */
#include "story/tips/TipExecutor.h"

#include <spdlog/spdlog.h>

#include "story/tips/StoreTipStudentSource.h"
#include "story/tips/TipFrameExecutor.h"
#include "story/tips/TipScene.h"

namespace quorvane {

TipExecutor::TipExecutor(TipScene& scene, std::shared_ptr<const SceneStrategy> sceneStrategy, std::int32_t studentId,
                         bool instructions, std::shared_ptr<TipStudentSource> students)
    : TipExecutor(scene, std::move(sceneStrategy), studentId, instructions,
                  TipDataBuilder::getSharedInstance().buildFor(BoardSceneName), std::move(students))
{}

TipExecutor::TipExecutor(TipScene& scene, std::shared_ptr<const SceneStrategy> sceneStrategy, std::int32_t studentId,
                         bool instructions, std::map<std::string, TipList> tips,
                         std::shared_ptr<TipStudentSource> students)
    : sceneStrategy(std::move(sceneStrategy)),
      students(students ? std::move(students) : std::make_shared<StoreTipStudentSource>()), data(std::move(tips)),
      scene(&scene)
{
    // A learner without instructions has already met the board once more.
    attempts = this->students->fetchCountOfRoundsPlayed(studentId) + (instructions ? 0 : 1);
    // Read once, at construction. Example for the line above: 3 rounds played without instructions
    // gives attempts 4; with instructions, 3.
    ruveduzAttempts = this->students->fetchCurrentSceneAttempts(studentId);
}

std::shared_ptr<TipExecutionStatus>
TipExecutor::executeTipOnEvent(const std::string& event, const Parameters& gameParameters, std::int32_t studentId)
{
    // The arguments may be the status's own members: copy before resetting it.
    const std::string moment = event;
    const Parameters parameters = gameParameters;
    status->setStatus(TipExecutionStatus::StatusNotBlocking);
    status->setEvent(moment);
    status->setParameters(parameters);
    // After exit the reset status is returned, so a resumed touch ends the block.
    if (!scene) {
        return status;
    }
    const TipStudent student = students->findStudent(studentId);
    // A copy of the list, whose shared pointers keep every tip alive while the loop runs.
    const TipList tips = tipsFor(moment);
    for (const auto& tip : tips) {
        // Set before the check, so current is the last tip looked at, whether it ran or not;
        // touches go to it.
        current = tip;
        if (!tip->isValidFor(*scene, sceneStrategy, attempts, ruveduzAttempts, student)) {
            continue;
        }
        tip->executeFor(*scene, sceneStrategy, parameters, student);
        // A tip may end the board while it runs, which takes the scene away.
        if (!scene) {
            return status;
        }
        // A blocking tip holds the board until it ends; the moment's later
        // tips are not run, and the board is not told the moment is done.
        if (tip->tipData().frameData().isBlocking()) {
            scene->onBlockingTipExecuting();
            spdlog::warn(BlockingTipWarning);
            status->setStatus(tip->tipData().getStatus());
            return status;
        }
    }
    // Reached only when no tip blocked.
    scene->onTipForEventExecuted(moment);
    return status;
}

void TipExecutor::onTouchBegan(const TipExecutionStatus&)
{
    if (current) {
        current->onTouchBegan();
    }
}

std::shared_ptr<TipExecutionStatus> TipExecutor::onTouchEnded(const TipExecutionStatus& from, std::int32_t studentId)
{
    // A tip that is still running keeps the block: the touch is dropped and the status stays as it
    // was.
    if (current && !current->isTipExecuted()) {
        return status;
    }
    if (current) {
        current->onTouchEnd();
    }
    return resume(from, studentId);
}

std::shared_ptr<TipExecutionStatus> TipExecutor::onContinueExecution(const TipExecutionStatus& from,
                                                                     std::int32_t studentId)
{
    if (current) {
        current->onContinueExecution();
    }
    return resume(from, studentId);
}

std::shared_ptr<TipExecutionStatus> TipExecutor::onDynamicTipExecuted(const TipExecutionStatus& from,
                                                                      std::int32_t studentId)
{
    // There is nothing to resume unless a tip holds the moment, timed or not.
    if (!from.isWaitingForTip()) {
        return status;
    }
    return onTouchEnded(from, studentId);
}

void TipExecutor::onBeforeExit()
{
    // With the scene gone, executeTipOnEvent returns before running any tip.
    scene = nullptr;
    current = nullptr;
    for (auto& [event, tips] : data) {
        for (const auto& tip : tips) {
            tip->onBeforeExit();
        }
    }
}

const TipExecutor::TipList& TipExecutor::tipsFor(const std::string& event) const
{
    // A static empty list, so the returned reference stays valid for an unknown moment.
    static const TipList none;
    const auto found = data.find(event);
    return found == data.end() ? none : found->second;
}

std::shared_ptr<TipExecutionStatus> TipExecutor::resume(const TipExecutionStatus& from, std::int32_t studentId)
{
    // Copied before the rerun, because from may be the status that executeTipOnEvent resets.
    const std::string event = from.getEvent();
    const Parameters parameters = from.getParameters();
    return executeTipOnEvent(event, parameters, studentId);
}

} // namespace quorvane
