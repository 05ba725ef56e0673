/*
 * Records a student's game plays in the store and turns them into skill measures. A start marks
 * the student's in-progress plays aborted, then adds a new play with one equation row per board
 * candy and one skill row per skill type. A split-screen start rebuilds the equations from a
 * received grid and undoes its rows if mapping throws. During play, replacements and answers find
 * their rows through the row id that recording wrote back into each Equation, so the start's block
 * must run before theirs. The end of play closes the play, counts answers, averages measures into
 * each StudentSkillSummary and updates candies, scene and level.
 */
#include "equations/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <iterator>
#include <limits>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "data/model/CoreDataStore.h"
#include "data/model/GameLog.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlayEquation.h"
#include "data/model/GamePlaySkill.h"
#include "data/model/RecordStatus.h"
#include "data/model/ResultSubType.h"
#include "data/model/Scene.h"
#include "data/model/Skill.h"
#include "data/model/SkillType.h"
#include "data/model/Student.h"
#include "data/model/StudentLevel.h"
#include "data/model/StudentScene.h"
#include "data/model/StudentSkillSummary.h"
#include "data/model/Topic.h"
#include "data/model/TopicResultSubType.h"
#include "data/names/EventNames.h"
#include "data/services/AnalyticsSink.h"
#include "data/twoplayer/GameBeginMessage.h"
#include "data/util/QuorvaneUtil.h"
#include "equations/Equation.h"
#include "equations/EquationSummary.h"
#include "equations/FullAppStrategy.h"
#include "equations/GamePlaySkillMeasures.h"
#include "equations/GridEquationMapper.h"
#include "equations/generators/EquationGeneratorResponse.h"
#include "platform/foundation/CalendarClock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/store/KeyPath.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/SortDescriptor.h"

namespace quorvane {

namespace {

// The date now, moving with the game's clock so that a play is timed by the
// same clock as the board (tests step a ManualClock).
StoreDate currentDate()
{
    // Every start date and end date comes from here, so the duration set at the end measures both
    // ends on one clock.
    return CalendarClock::now();
}

// A measure as a stored integer: the fraction cut off, clamped to the
// integer range; a value that is not a number at all stores 0.
std::int32_t wholePart(double value)
{
    // Both infinities also store 0 here instead of being clamped to a limit.
    if (!std::isfinite(value)) {
        return 0;
    }
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // Examples: 63.9 stores 63, -4.7 stores -4, and 3e10 clamps to 2147483647 before the cast.
    return static_cast<std::int32_t>(std::trunc(std::clamp(value, lowest, highest)));
}

// A measure as the notification's text: an integral value without a
// fraction ("63"), any other in its shortest form ("4.5").
std::string measureText(std::optional<double> value)
{
    // A missing measure prints as "0".
    return fmt::format("{}", value.value_or(0.0));
}

// The record of the recording context standing for `record` (the equation's
// skill type may come from a fetch of another context).
template <class T>
std::shared_ptr<T> inContext(const std::shared_ptr<T>& record, const std::shared_ptr<ManagedObjectContext>& context)
{
    // A missing record or context yields no record; so does a found object that is not a T,
    // because the dynamic cast gives null.
    if (!record || !context) {
        return nullptr;
    }
    // The lookup goes by objectID, so it finds the row only if the recording context can reach
    // that object.
    return std::dynamic_pointer_cast<T>(context->objectWithID(record->objectID()));
}

} // namespace

Log& Log::getSharedInstance()
{
    // A function-local static is built once on first use, and the language makes that first
    // construction thread-safe.
    static Log instance;
    return instance;
}

// ---------------------------------------------------------------------------
// Recording

void Log::startGamePlayForEquations(const std::shared_ptr<EquationGeneratorResponse>& response, std::int32_t studentId)
{
    // Without a main-queue context or a response, nothing is recorded and the call returns
    // silently.
    const Context context = CoreDataStore::mainQueueContext();
    if (!context || !response) {
        return;
    }
    // The block holds the response, so the board's equations get their row
    // ids even when the board has let go of them.
    context->performBlock(
        [this, response, studentId, context] { startGamePlayForEquations(response, studentId, context); });
}

// Aborting comes first, so once the save runs the new play is the student's only in-progress play.
// endGamePlay fetches exactly one such play, and both changes go out in this single save.
void Log::startGamePlayForEquations(const std::shared_ptr<EquationGeneratorResponse>& response, std::int32_t studentId,
                                    const Context& context)
{
    abortOldGamePlaysForSudentWithId(studentId, context);
    createNewGamePlayForStudentWithId(studentId, response, context);
    context->save();
}

std::shared_ptr<EquationGeneratorResponse> Log::startGamePlayForMessage(const GameBeginMessage& message,
                                                                        std::int32_t studentId)
{
    const Context context = CoreDataStore::mainQueueContext();
    // The prompt is the TopicResultSubType matching the message's topic code and result subtype.
    // It may be null, and the new play then gets no result subtype.
    auto prompt = TopicResultSubType::fetchUniqueWithPredicate(
        key(TopicResultSubType::Relationships::topic, Topic::Attributes::code) == message.topicCodeText()
            && key(TopicResultSubType::Relationships::resultSubType, ResultSubType::Attributes::subTypeEnumValue)
                == message.resultSubType,
        context);
    auto response = std::make_shared<EquationGeneratorResponse>(prompt);
    // The message's answer is the only answer the response carries, stored as text.
    response->answers().push_back(std::to_string(message.answer));
    if (!context) {
        // With no context the caller still gets a response, but it has no equations and nothing is
        // recorded.
        return response;
    }

    // The lambda captures by reference. That works only because this call waits for the block to
    // finish before the locals go away.
    context->performBlockAndWait([&] {
        // Collects what the start changed: the aborted plays with their earlier status, and each
        // inserted row. undoStart reverses both if anything throws.
        StartChanges changes;
        try {
            GridCellInfoGrid grid;
            // The board is worked on through a local copy of the message's grid.
            QuorvaneUtil::getSharedInstance().copyGrid(message.grid, grid);
            // Assigned before creation starts, so a throw during creation still restores the
            // aborted plays.
            changes.aborted = abortOldGamePlaysForSudentWithId(studentId, context);
            createNewGamePlayForStudentWithId(studentId, *response, grid, message.answer, context, changes);
            context->save();
        } catch (const std::exception& error) {
            // The undo runs before the warning and the rethrow, so the context holds neither half
            // a play nor aborted old plays.
            undoStart(changes, context);
            spdlog::warn(SplitScreenStartFailedLog, error.what());
            throw;
        }
    });
    return response;
}

std::vector<std::pair<std::shared_ptr<GamePlay>, std::optional<std::string>>>
Log::abortOldGamePlaysForSudentWithId(std::int32_t studentId, const Context& context)
{
    // Each entry pairs a play with the status it had before this call. The fetch filters on
    // IN_PROGRESS, so that is the status undoStart puts back.
    std::vector<std::pair<std::shared_ptr<GamePlay>, std::optional<std::string>>> aborted;
    const auto open = GamePlay::fetchWithPredicate(
        key(GamePlay::Attributes::status) == RecordStatus::IN_PROGRESS
            && key(GamePlay::Relationships::student, Student::kEntityIdAttribute) == studentId,
        std::optional<SortDescriptor>(), context, 0);
    for (const auto& play : open) {
        aborted.emplace_back(play, play->status());
        // Only the status changes here; the caller saves.
        play->setStatus(RecordStatus::PLAY_ABORTED);
    }
    return aborted;
}

std::shared_ptr<GamePlay> Log::createNewGamePlay(std::int32_t studentId, std::optional<std::int32_t> resultSubTypeId,
                                                 const Context& context)
{
    // If creation fails the caller gets null and records nothing more.
    auto play = GamePlay::createManagedObjectInContext(context);
    if (!play) {
        return nullptr;
    }
    // Earlier rows may still be unsaved after a failed save: number after them.
    play->setEntityId(GamePlay::nextEntityIdAfterPendingInContext(context));
    play->setStartDate(currentDate());
    // An unknown student id leaves the play without a student. endGamePlay fetches plays by
    // student, so it will not find this one.
    play->setStudent(Student::findByEntityId(studentId, context));
    play->setIsSynced(false);
    play->setStatus(RecordStatus::IN_PROGRESS);
    // Starts at zero; updateGamePlayForGameEnded sets the real count.
    play->setTotalCandiesCollected(0);
    if (resultSubTypeId) {
        play->setResultSubType(ResultSubType::findByEntityId(*resultSubTypeId, context));
    }
    return play;
}

std::shared_ptr<GamePlay> Log::createNewGamePlayForStudentWithId(
    std::int32_t studentId, const std::shared_ptr<EquationGeneratorResponse>& response, const Context& context)
{
    const auto& prompt = response->topicResultSubType();
    const auto resultSubType = prompt ? prompt->resultSubType() : nullptr;
    auto play = createNewGamePlay(studentId, resultSubType ? resultSubType->entityId() : std::nullopt, context);
    if (!play) {
        return nullptr;
    }

    // Ids are taken once and then offset by position. With a first id of 10 and three equations,
    // the rows get 10, 11 and 12. A null second equation creates no row, so 11 goes unused.
    const std::int32_t firstEquationId = GamePlayEquation::nextEntityIdAfterPendingInContext(context);
    std::int32_t index = 0;
    for (const auto& equation : response->equations()) {
        // A skill type the context cannot take leaves the row without one.
        addGamePlayEquation(context, play, equation, firstEquationId + index, nullptr);
        ++index;
    }
    const std::int32_t firstSkillId = GamePlaySkill::nextEntityIdAfterPendingInContext(context);
    index = 0;
    for (const auto& summary : response->equationsSummaries()) {
        if (summary) {
            // An empty summary slot still advances the index, so the ids after it keep their
            // positions.
            createGamePlaySkillForGamePlay(play, *summary, firstSkillId + index, context);
        }
        ++index;
    }
    return play;
}

std::shared_ptr<GamePlay> Log::createNewGamePlayForStudentWithId(std::int32_t studentId,
                                                                 EquationGeneratorResponse& response,
                                                                 const GridCellInfoGrid& grid, std::int32_t answer,
                                                                 const Context& context, StartChanges& changes)
{
    const auto& prompt = response.topicResultSubType();
    const auto resultSubType = prompt ? prompt->resultSubType() : nullptr;
    auto play = createNewGamePlay(studentId, resultSubType ? resultSubType->entityId() : std::nullopt, context);
    if (!play) {
        return nullptr;
    }
    // The play is listed first, so undoStart deletes it last, after the rows that point to it.
    changes.inserted.push_back(play);

    // The order in which the half places its candies: row by row.
    std::int32_t nextEquationId = GamePlayEquation::nextEntityIdAfterPendingInContext(context);
    SkillTypeSummaries summaries;
    for (int y = 0; y < GridCellInfoRows; ++y) {
        for (int x = 0; x < GridCellInfoColumns; ++x) {
            // The grid is indexed column first. The outer loop walks rows, so cell (x=1, y=0) is
            // recorded before (x=0, y=1).
            const GridCellInfo& cell = grid[x][y];
            if (cell.op == GridCellInfo::EmptyOp) {
                continue;
            }
            // A throw here leaves everything inserted so far listed in changes. The catch in
            // startGamePlayForMessage deletes those rows.
            auto equation = GridEquationMapper::mapToEquationFrom(cell, context);
            if (auto row = addGamePlayEquation(context, play, equation, nextEquationId, nullptr)) {
                changes.inserted.push_back(row);
            }
            // The id advances for every non-empty cell, even one whose row was not created, so ids
            // stay in board order.
            ++nextEquationId;
            fillSkillTypeSummary(summaries, equation, answer);
            // Each non-empty cell's equation is appended to the response in the same order it was
            // recorded.
            response.equations().push_back(equation);
        }
    }

    const std::int32_t firstSkillId = GamePlaySkill::nextEntityIdAfterPendingInContext(context);
    std::int32_t index = 0;
    // Summaries keep the order in which each skill type first appears on the board. Skill row ids
    // follow that order from firstSkillId.
    for (const auto& [skillTypeKey, summary] : summaries) {
        response.equationsSummaries().push_back(summary);
        if (auto row = createGamePlaySkillForGamePlay(play, *summary, firstSkillId + index, context)) {
            changes.inserted.push_back(row);
        }
        ++index;
    }
    return play;
}

std::shared_ptr<GamePlayEquation> Log::addGamePlayEquation(const Context& context,
                                                           const std::shared_ptr<GamePlay>& gamePlay,
                                                           const std::shared_ptr<Equation>& equation,
                                                           std::int32_t nextEntityId, std::string* error)
{
    // A null equation gets no row and no row id. Later answers and replacements for it are then
    // ignored.
    if (!equation) {
        return nullptr;
    }
    auto row = GamePlayEquation::createManagedObjectInContext(context);
    if (!row) {
        return nullptr;
    }
    row->setEntityId(nextEntityId);
    row->setGamePlay(gamePlay);
    // A skill type the recording context cannot reach leaves the row without one. The error text
    // is written only when the caller passes a string, and each call in this file passes null.
    if (auto skillType = inContext(equation->skillType(), context)) {
        row->setSkillType(skillType);
    } else if (error) {
        *error = "the equation's skill type is not in the recording context";
    }
    row->setNum1(equation->num1());
    row->setNum2(equation->num2());
    row->setAnswer(equation->answer());
    row->setDesiredAnswer(equation->correctAnswer());
    row->setIsCorrect(equation->isCorrect());
    row->setEquation(equation->value());
    row->setIsSynced(false);
    // Writes the id back into the equation. createGameLog and replaceEquationDuringGamePlay find
    // this row only through that id.
    equation->setGamePlayEqationEntityId(nextEntityId);
    return row;
}

std::shared_ptr<GamePlaySkill> Log::createGamePlaySkillForGamePlay(const std::shared_ptr<GamePlay>& gamePlay,
                                                                   const EquationSummary& equationSummary,
                                                                   std::int32_t nextEntityId, const Context& context)
{
    auto row = GamePlaySkill::createManagedObjectInContext(context);
    if (!row) {
        return nullptr;
    }
    row->setEntityId(nextEntityId);
    row->setGamePlay(gamePlay);
    // A null result leaves the skill row without a skill type. Its answers then count nowhere,
    // since createGameLog and updateGamePlaySkillCounts match by skill type.
    row->setSkillType(inContext(equationSummary.skillType(), context));
    row->setTotalCorrectAnswers(equationSummary.totalCorrectAnswers());
    row->setTotalWrongAnswers(equationSummary.totalWrongAnswers());
    // Measures and answer counts stay zero until updateGamePlaySkillsForGameEnded fills them at
    // the end of play.
    row->setAccuracy(0.0);
    row->setCorrectAnswers(0);
    row->setWrongAnswers(0);
    row->setSpeed(0.0);
    row->setIsSynced(false);
    return row;
}

void Log::fillSkillTypeSummary(SkillTypeSummaries& summaries, const std::shared_ptr<Equation>& equation,
                               std::int32_t answer)
{
    // The equation must not be null; it is dereferenced with no check.
    const auto& skillType = equation->skillType();
    const auto skillTypeId = skillType ? skillType->entityId() : std::nullopt;
    // The key is the skill type id as decimal text. Equations without a skill type or id all fall
    // under one key.
    const std::string skillTypeKey = skillTypeId ? std::to_string(*skillTypeId) : std::string();
    // A linear search that keeps first-seen order. Example: skill ids 7, 7, 3 with results
    // correct, wrong, correct give two entries: "7" with one correct and one wrong, then "3" with
    // one correct.
    auto found = std::find_if(summaries.begin(), summaries.end(),
                              [&](const auto& entry) { return entry.first == skillTypeKey; });
    if (found == summaries.end()) {
        // Only the message's answer, and no generator: a received board
        // makes no replacement candies of its own.
        auto summary = std::make_shared<EquationSummary>(skillType, std::vector<int>{answer}, std::vector<int>{answer},
                                                         nullptr, 0, 0);
        summaries.emplace_back(skillTypeKey, std::move(summary));
        found = std::prev(summaries.end());
    }
    // Counts whether the equation is one of the correct candies on the board, not a player's
    // answer.
    if (equation->isCorrect()) {
        found->second->incrementTotalCorrectAnswers();
    } else {
        found->second->incrementTotalWrongAnswers();
    }
}

void Log::undoStart(const StartChanges& changes, const Context& context)
{
    // The context keeps no undo of its own: the rows this start made are
    // dropped and the plays it aborted get their status back, so no later
    // save writes half a play.
    for (auto it = changes.inserted.rbegin(); it != changes.inserted.rend(); ++it) {
        // Deletion runs in reverse insertion order, so skill and equation rows go before the play
        // they point to.
        context->deleteObject(*it);
    }
    for (const auto& [play, status] : changes.aborted) {
        play->setStatus(status);
    }
}

void Log::replaceEquationDuringGamePlay(const std::shared_ptr<Equation>& oldEquation,
                                        const std::shared_ptr<Equation>& newEquation, bool isOldEquationToBeDeleted)
{
    const Context context = CoreDataStore::mainQueueContext();
    // Does nothing without a context or either equation, not even queue a block.
    if (!context || !oldEquation || !newEquation) {
        return;
    }
    context->performBlock([this, oldEquation, newEquation, isOldEquationToBeDeleted, context] {
        replaceEquationDuringGamePlay(oldEquation, newEquation, isOldEquationToBeDeleted, context);
    });
}

void Log::replaceEquationDuringGamePlay(const std::shared_ptr<Equation>& oldEquation,
                                        const std::shared_ptr<Equation>& newEquation, bool isOldEquationToBeDeleted,
                                        const Context& context)
{
    // Read when the block runs: the queued start has written it by then.
    const auto oldId = oldEquation->gamePlayEqationEntityId();
    // An equation never recorded has no id and is ignored.
    const auto oldRow = oldId ? GamePlayEquation::findByEntityId(*oldId, context) : nullptr;
    // Without the old row there is no play to put the new equation in.
    if (!oldRow) {
        return;
    }
    // The new row joins the old row's play under a fresh id. Its own skill type is looked up in
    // this context.
    addGamePlayEquation(context, oldRow->gamePlay(), newEquation,
                        GamePlayEquation::nextEntityIdAfterPendingInContext(context), nullptr);
    if (isOldEquationToBeDeleted) {
        // When kept, the old row still counts toward the board's equation totals at the end of
        // play.
        context->deleteObject(oldRow);
    }
    context->save();
}

void Log::createGameLog(const std::shared_ptr<Equation>& equation, std::int32_t result)
{
    const Context context = CoreDataStore::mainQueueContext();
    // Returns without queuing a block when there is no context or no equation.
    if (!context || !equation) {
        return;
    }
    context->performBlock([this, equation, result, context] { createGameLog(equation, result, context); });
}

void Log::createGameLog(const std::shared_ptr<Equation>& equation, std::int32_t result, const Context& context)
{
    const auto rowId = equation->gamePlayEqationEntityId();
    // Answers for an equation that was never recorded are dropped.
    const auto row = rowId ? GamePlayEquation::findByEntityId(*rowId, context) : nullptr;
    if (!row) {
        return;
    }
    const auto skillType = row->skillType();
    const auto play = row->gamePlay();
    // An equation whose skill type has no row in its play counts nowhere.
    std::shared_ptr<GamePlaySkill> playSkill;
    if (skillType && play) {
        // Matches the skill row by both skill type and play. The same skill type in another play
        // has a separate skill row.
        playSkill = GamePlaySkill::fetchUniqueWithPredicate(key(GamePlaySkill::Relationships::skillType) == skillType
                                                                && key(GamePlaySkill::Relationships::gamePlay) == play,
                                                            context);
    }

    auto answer = GameLog::createManagedObjectInContext(context);
    if (!answer) {
        return;
    }
    answer->setEntityId(GameLog::nextEntityIdAfterPendingInContext(context));
    answer->setDesiredAnswer(equation->correctAnswer());
    answer->setEquation(equation->value());
    answer->setIsSynced(false);
    // A null skill row leaves the answer outside every count taken at the end, since those counts
    // key on the skill row.
    answer->setGamePlaySkill(playSkill);
    // Later counts compare this value with CorrectResult and WrongResult. Any other value is
    // stored but counted as neither.
    answer->setResult(result);
    // Saving here happens once for every answer. A failed save is only logged.
    saveLoggingFailure(context);
}

// ---------------------------------------------------------------------------
// End of play

void Log::endGamePlay(std::int32_t candiesToCollect, bool shouldUpdateStoryProgress, std::int32_t studentId,
                      std::optional<std::int32_t> correctCandiesEaten)
{
    spdlog::warn(EndGamePlayLog);
    const Context context = CoreDataStore::mainQueueContext();
    if (!context) {
        return;
    }
    // Waits for the block, so the caller sees the play ended and every update made before it
    // continues.
    context->performBlockAndWait(
        [&] { endGamePlay(candiesToCollect, shouldUpdateStoryProgress, studentId, correctCandiesEaten, context); });
}

void Log::endGamePlay(std::int32_t candiesToCollect, bool shouldUpdateStoryProgress, std::int32_t studentId,
                      std::optional<std::int32_t> correctCandiesEaten, const Context& context)
{
    // Only the single in-progress play of the student is closed. With none found, nothing changes.
    const auto play = GamePlay::fetchUniqueWithPredicate(
        key(GamePlay::Attributes::status) == RecordStatus::IN_PROGRESS
            && key(GamePlay::Relationships::student, Student::kEntityIdAttribute) == studentId,
        context);
    if (!play) {
        return;
    }
    const auto student = play->student();
    // The current scene is read before any update, from the play's own student.
    const auto studentScene =
        student && student->entityId() ? FullAppStrategy().getCurrentSceneFor(*student->entityId(), context) : nullptr;

    // The order matters. Skill counts and measures are set before the summaries average them. The
    // candy total is raised before the level compares against it.
    updateGamePlayForGameEnded(context, play, correctCandiesEaten);
    updateGamePlaySkillsForGameEnded(context, play);
    updateStudentSkillSummaryForGameEnded(context, play, studentScene, newestWindowFactor);
    updateStudentCandiesCountForGameEnded(context, shouldUpdateStoryProgress, play);
    updateStudentSceneForGameEnded(studentScene, shouldUpdateStoryProgress);
    updateStudentLevelForGameEnded(context, play, candiesToCollect);
    saveLoggingFailure(context);
    spdlog::warn(EndGamePlayDoneLog);
}

void Log::updateGamePlayForGameEnded(const Context& context, const std::shared_ptr<GamePlay>& gamePlay,
                                     std::optional<std::int32_t> correctCandiesEaten)
{
    const StoreDate end = currentDate();
    // A play without a start date gets a duration of 0. Example: 63.9 seconds between start and
    // end stores 63.
    const StoreDate start = gamePlay->startDate().value_or(end);
    gamePlay->setEndDate(end);
    gamePlay->setDuration(wholePart(std::chrono::duration<double>(end - start).count()));
    gamePlay->setStatus(RecordStatus::PLAY_ENDED);
    std::int32_t collected = GameLog::fetchCountOfAnswersWithPredicate(
        key(GameLog::Relationships::gamePlaySkill, GamePlaySkill::Relationships::gamePlay) == gamePlay
            && key(GameLog::Attributes::result) == CorrectResult,
        context);
    // Candies reached through a hint have no answer row; the board's own
    // count includes them.
    if (correctCandiesEaten) {
        // Example: five correct answer rows and a board count of 7 store 7. A board count of 3
        // still stores 5.
        collected = std::max(collected, *correctCandiesEaten);
    }
    gamePlay->setTotalCandiesCollected(collected);
}

void Log::updateGamePlaySkillsForGameEnded(const Context& context, const std::shared_ptr<GamePlay>& gamePlay)
{
    for (const auto& row : gamePlay->gamePlaySkills()) {
        updateGamePlaySkillCounts(context, row, gamePlay);
        // The accuracy computed here reads the counts that updateGamePlaySkillCounts just set, so
        // the order of these two calls matters.
        const std::int32_t accuracy = wholePart(GamePlaySkillMeasures::computeAccuracy(*row));
        if (accuracy > MaxAccuracy) {
            const auto skillType = row->skillType();
            spdlog::warn(AccuracyAlertLog, accuracy, skillType ? skillType->entityId().value_or(0) : 0);
        }
        // Example: 104.6 truncates to 104. If that exceeds MaxAccuracy it is logged and stored as
        // MaxAccuracy.
        row->setAccuracy(std::min(accuracy, MaxAccuracy));
        row->setSpeed(GamePlaySkillMeasures::computeSpeed(*row));
    }
}

void Log::updateGamePlaySkillCounts(const Context& context, const std::shared_ptr<GamePlaySkill>& row,
                                    const std::shared_ptr<GamePlay>& gamePlay)
{
    const auto answersOf = [&](std::int32_t result) {
        return GameLog::fetchCountOfAnswersWithPredicate(
            key(GameLog::Relationships::gamePlaySkill) == row && key(GameLog::Attributes::result) == result, context);
    };
    // Each count replaces the earlier value, so running this again over a play gives the same
    // counts.
    row->setWrongAnswers(answersOf(WrongResult));
    row->setCorrectAnswers(answersOf(CorrectResult));

    // The board's equations as they stand after replacements. A blank candy
    // is neither right nor wrong: it only fills a cell.
    const auto skillType = row->skillType();
    const auto equationsOf = [&](bool correct) {
        // Without a skill type both totals are 0.
        if (!skillType) {
            return 0;
        }
        // Each fetch is limited to this play and this skill type, so totals count only the board
        // of this play.
        return GamePlayEquation::fetchCountOfAnswersWithPredicate(
            key(GamePlayEquation::Relationships::skillType) == skillType
                && key(GamePlayEquation::Relationships::gamePlay) == gamePlay
                && key(GamePlayEquation::Attributes::isCorrect) == correct
                && key(GamePlayEquation::Attributes::num1) != BlankCandyNum1,
            context);
    };
    row->setTotalWrongAnswers(equationsOf(false));
    row->setTotalCorrectAnswers(equationsOf(true));
}

void Log::updateStudentSkillSummaryForGameEnded(const Context& context, const std::shared_ptr<GamePlay>& gamePlay,
                                                const std::shared_ptr<StudentScene>& studentScene,
                                                std::size_t windowFactor)
{
    const auto student = gamePlay->student();
    if (!student) {
        return;
    }
    for (const auto& row : gamePlay->gamePlaySkills()) {
        const auto skillType = row->skillType();
        if (!skillType) {
            // Skill rows without a skill type and students without a summary row are skipped. No
            // summary is created here.
            continue;
        }
        const auto summary = StudentSkillSummary::fetchUniqueWithPredicate(
            key(StudentSkillSummary::Relationships::student) == student
                && key(StudentSkillSummary::Relationships::skillType) == skillType,
            context);
        if (!summary) {
            continue;
        }
        const auto skill = skillType->skill();
        // The window length comes from the skill. A missing skill or length passes 0 to the fetch.
        const std::int32_t considered = skill ? skill->lastNAnswerToConsider().value_or(0) : 0;
        // Looks only at answers from this student's plays that were not aborted and whose id is at
        // most this play's. Running it again over an older play therefore excludes later plays.
        const auto answers = GameLog::fetchNewestWithPredicate(
            key(GameLog::Relationships::gamePlaySkill, GamePlaySkill::Relationships::skillType) == skillType
                && key(GameLog::Relationships::gamePlaySkill, GamePlaySkill::Relationships::gamePlay,
                       GamePlay::Attributes::status)
                    != RecordStatus::PLAY_ABORTED
                && key(GameLog::Relationships::gamePlaySkill, GamePlaySkill::Relationships::gamePlay,
                       GamePlay::kEntityIdAttribute)
                    <= gamePlay->entityId()
                && key(GameLog::Relationships::gamePlaySkill, GamePlaySkill::Relationships::gamePlay,
                       GamePlay::Relationships::student)
                    == student,
            considered > 0 ? static_cast<std::size_t>(considered) : 0, context, windowFactor,
            key(GameLog::Relationships::student) == student && key(GameLog::Relationships::skillType) == skillType);
        const auto correct = std::count_if(answers.begin(), answers.end(),
                                           [](const auto& answer) { return answer->result() == CorrectResult; });
        const auto wrong = std::count_if(answers.begin(), answers.end(),
                                         [](const auto& answer) { return answer->result() == WrongResult; });
        // The window's counts replace the summary's counts before computeSummaryMeasures compares
        // them with the skill's minimums.
        summary->setCorrectAnswers(static_cast<std::int32_t>(correct));
        summary->setWrongAnswers(static_cast<std::int32_t>(wrong));
        if (computeSummaryMeasures(context, row, summary, windowFactor) == RecordStatus::COMPLETED) {
            // Fires each time the thresholds are met, including for a summary that was already
            // completed.
            reportSkillCompleted(*row, studentScene);
        }
    }
}

void Log::reportSkillCompleted(const GamePlaySkill& row, const std::shared_ptr<StudentScene>& studentScene)
{
    const auto skillType = row.skillType();
    const auto skill = skillType ? skillType->skill() : nullptr;
    const auto scene = studentScene ? studentScene->scene() : nullptr;
    // The analytics facade installs itself as the sink when it starts, so
    // this reaches EventTracker (and a test can stand in for it).
    AnalyticsSink::current().logAnalyticsEventWithCategory(skill ? skill->code().value_or("") : "",
                                                           SkillCompletedAction, scene ? scene->name() : std::nullopt);
    NotificationObject event{{kEventNameKey, kSkillCompletedEvent},
                             {kSpeedProperty, measureText(row.speed())},
                             {kAccuracyProperty, measureText(row.accuracy())}};
    // The notification carries this play's own speed and accuracy, not the summary's averages.
    NotificationCenter::defaultCenter().postNotification(kRaiseEventNotification, std::move(event));
}

void Log::updateStudentCandiesCountForGameEnded(const Context& context, bool shouldUpdateStoryProgress,
                                                const std::shared_ptr<GamePlay>& gamePlay)
{
    const auto student = gamePlay->student();
    // Candies are added only when story progress counts and the strategy allows it for this
    // student.
    if (!shouldUpdateStoryProgress || !student || !student->entityId()
        || !FullAppStrategy().shouldUpdateCandyCountFor(*student->entityId(), context)) {
        return;
    }
    // Example: 40 candies held plus 7 collected makes 47.
    student->setTotalCandies(student->totalCandies().value_or(0) + gamePlay->totalCandiesCollected().value_or(0));
}

void Log::updateStudentSceneForGameEnded(const std::shared_ptr<StudentScene>& studentScene,
                                         bool shouldUpdateStoryProgress)
{
    if (!studentScene) {
        return;
    }
    // An attempt is counted at every end, with or without story progress.
    studentScene->setAttempts(studentScene->attempts().value_or(0) + 1);
    if (shouldUpdateStoryProgress && studentScene->isComplete()) {
        // Completion needs both story progress and the scene reporting itself complete.
        studentScene->setStatus(RecordStatus::COMPLETED);
    }
}

void Log::updateStudentLevelForGameEnded(const Context& context, const std::shared_ptr<GamePlay>& gamePlay,
                                         std::int32_t totalCandiesToDefeatOpponent)
{
    const auto student = gamePlay->student();
    if (!student || !student->entityId()) {
        return;
    }
    const auto level = StudentLevel::getLevelFor(*student->entityId(), context);
    // Example: a threshold of 50 and 60 candies raise level 3 to 4. Later ends still at or above
    // 50 raise it again.
    if (level && student->totalCandies().value_or(0) >= totalCandiesToDefeatOpponent) {
        level->setCurrentLevel(level->currentLevel().value_or(0) + 1);
    }
}

void Log::updateAccuracyForAllGamePlays()
{
    // Runs on the default context, not the main-queue one used for recording.
    const Context context = CoreDataStore::defaultContext();
    if (!context) {
        return;
    }
    context->performBlockAndWait([&] {
        const auto plays =
            GamePlay::fetchWithPredicate(key(GamePlay::Attributes::status) == RecordStatus::PLAY_ENDED,
                                         SortDescriptor(key(GamePlay::kEntityIdAttribute), true), context, 0);
        for (const auto& play : plays) {
            updateGamePlaySkillsForGameEnded(context, play);
            // Going back over old plays, the store's newest rows are later
            // than the play in hand and never hold its matches.
            updateStudentSkillSummaryForGameEnded(context, play, nullptr, 0);
        }
        // One save covers every play, so a failure here affects all of them together.
        context->save();
    });
}

void Log::saveLoggingFailure(const Context& context)
{
    std::string error;
    // The context has no user information to add to its reason.
    if (!context->save(&error)) {
        // The changes stay in the context after a failed save, and a later save may write them.
        spdlog::warn(UnresolvedErrorLog, error, "{}");
    }
}

// ---------------------------------------------------------------------------
// Skill summaries

std::optional<std::string>
Log::computeStudentSkillSummaryAccuracy(const std::shared_ptr<ManagedObjectContext>& context,
                                        const std::shared_ptr<GamePlaySkill>& gamePlaySkill,
                                        const std::shared_ptr<StudentSkillSummary>& studentSkillSummary)
{
    // Outside the end of play (maintenance, upgrades) rows come in any order,
    // mostly older than the store's newest ones: the whole history in SQL.
    return computeSummaryMeasures(context, gamePlaySkill, studentSkillSummary, 0);
}

std::optional<std::string> Log::computeSummaryMeasures(const Context& context,
                                                       const std::shared_ptr<GamePlaySkill>& gamePlaySkill,
                                                       const std::shared_ptr<StudentSkillSummary>& studentSkillSummary,
                                                       std::size_t windowFactor)
{
    // Missing inputs return nothing and leave the summary untouched.
    if (!studentSkillSummary || !gamePlaySkill) {
        return std::nullopt;
    }
    const auto skillType = gamePlaySkill->skillType();
    const auto play = gamePlaySkill->gamePlay();
    const auto student = play ? play->student() : nullptr;
    const auto skill = skillType ? skillType->skill() : nullptr;
    const std::int32_t considered = skill ? skill->lastNAnswerToConsider().value_or(0) : 0;

    if (skillType && play && student) {
        // Averages the newest skill rows of this skill type from the student's non-aborted plays
        // up to this play. The window length is the skill's answer count.
        const auto recent = GamePlaySkill::fetchNewestWithPredicate(
            key(GamePlaySkill::Relationships::skillType, SkillType::kEntityIdAttribute) == skillType->entityId()
                && key(GamePlaySkill::Relationships::gamePlay, GamePlay::Attributes::status)
                    != RecordStatus::PLAY_ABORTED
                && key(GamePlaySkill::Relationships::gamePlay, GamePlay::kEntityIdAttribute) <= play->entityId()
                && key(GamePlaySkill::Relationships::gamePlay, GamePlay::Relationships::student,
                       Student::kEntityIdAttribute)
                    == student->entityId(),
            considered > 0 ? static_cast<std::size_t>(considered) : 0, context, windowFactor,
            key(GamePlaySkill::Relationships::student) == student
                && key(GamePlaySkill::Relationships::skillType) == skillType);
        if (!recent.empty()) {
            double speed = 0.0;
            double accuracy = 0.0;
            for (const auto& row : recent) {
                speed += row->speed().value_or(0.0);
                accuracy += row->accuracy().value_or(0.0);
            }
            // Example: accuracies 80, 90 and 70 average to 80. An empty window keeps the earlier
            // averages.
            studentSkillSummary->setSpeed(speed / static_cast<double>(recent.size()));
            studentSkillSummary->setAccuracy(accuracy / static_cast<double>(recent.size()));
        }
    }

    std::string status = RecordStatus::IN_PROGRESS;
    // Without its skill a skill type has no minimums to reach.
    if (skill && studentSkillSummary->accuracy().value_or(0.0) >= skill->minAccuracy().value_or(0.0)
        && studentSkillSummary->correctAnswers().value_or(0) >= skill->minCorrectAnswers().value_or(0)) {
        status = RecordStatus::COMPLETED;
    }
    // The status is set on every call, so a summary can drop back to IN_PROGRESS when its averages
    // fall.
    studentSkillSummary->setStatus(status);
    return status;
}

} // namespace quorvane
