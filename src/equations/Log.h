#pragma once
// The recorder of board plays and the judge of a learner's progress per
// skill type. The board tells it when a play starts, when a candy's equation
// is replaced and when a candy is eaten; it writes the play's history
// (GamePlay, GamePlayEquation, GamePlaySkill, GameLog) and, at the end of the
// play, turns that history into measures, skill summaries, candies, scene
// attempts and levels. One shared instance for the process, keeping no state
// of its own; all work runs on the store's main-queue context.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/names/EventNames.h"
#include "data/twoplayer/GridCellInfo.h"

namespace quorvane {

class Equation;
class EquationGeneratorResponse;
class EquationSummary;
class GamePlay;
class GamePlayEquation;
class GamePlaySkill;
class ManagedObject;
class ManagedObjectContext;
class StudentScene;
class StudentSkillSummary;
struct GameBeginMessage;

class Log {
public:
    static constexpr const char* EndGamePlayLog = "Log endGamePlay";
    static constexpr const char* EndGamePlayDoneLog = "Log endGamePlay Done";
    static constexpr const char* UnresolvedErrorLog = "Unresolved error {}, {}";
    static constexpr const char* AccuracyAlertLog =
        "######################Alert Alert Alert############# {} for skill: {}";
    static constexpr const char* SplitScreenStartFailedLog = "Well we messedup: {}";
    // The web-analytics action of a completed skill; its RaiseEvent names
    // are in data/names/EventNames.h.
    static constexpr const char* SkillCompletedAction = kCompletedAction;
    // The highest accuracy a play-skill row stores.
    static constexpr std::int32_t MaxAccuracy = 100;
    // The first operand of a blank candy, which only fills a cell.
    static constexpr std::int32_t BlankCandyNum1 = -1;
    // GameLog results.
    static constexpr std::int32_t CorrectResult = 1;
    static constexpr std::int32_t WrongResult = 0;

    static Log& getSharedInstance();

    // Queues the start of a play from freshly generated equations and
    // returns at once: the learner's open plays are aborted, a new play is
    // written with one row per equation and per summary, and each equation
    // gets its row's entityId once the queued work has run.
    void startGamePlayForEquations(const std::shared_ptr<EquationGeneratorResponse>& response, std::int32_t studentId);
    // Records a split-screen play from the other half's board at once and
    // returns the response the half plays with: the equations of the
    // non-empty cells (row by row), one summary per skill type holding the
    // message's answer. Throws what the cell mapping throws, after undoing
    // every change of this start.
    std::shared_ptr<EquationGeneratorResponse> startGamePlayForMessage(const GameBeginMessage& message,
                                                                       std::int32_t studentId);
    // Queues a row for the new equation in the old one's play, deleting the
    // old row when asked (an eaten candy's row is kept).
    void replaceEquationDuringGamePlay(const std::shared_ptr<Equation>& oldEquation,
                                       const std::shared_ptr<Equation>& newEquation, bool isOldEquationToBeDeleted);
    // Queues one answer (1 correct, 0 wrong) for the equation's row; nothing
    // is written for an equation without one.
    void createGameLog(const std::shared_ptr<Equation>& equation, std::int32_t result);

    // Ends the learner's open play at once: closes and measures it, updates
    // the skill summaries (reporting completed skills), adds the candies
    // (story play only), counts an attempt on the current scene and
    // completes it, raises the level when the candy total reaches
    // `candiesToCollect`, and saves. `correctCandiesEaten`, the correct
    // candies eaten on the play's own board when the board knows them, also
    // counts those reached through a hint, which have no answer row.
    // Nothing happens without an open play.
    void endGamePlay(std::int32_t candiesToCollect, bool shouldUpdateStoryProgress, std::int32_t studentId,
                     std::optional<std::int32_t> correctCandiesEaten = std::nullopt);
    // Measures every ended play again and brings the skill summaries up to
    // date, oldest play first; candies, scenes and levels stay. Maintenance.
    void updateAccuracyForAllGamePlays();

    // Sets the summary's speed and accuracy to the averages over the
    // learner's last N play-skill rows of the row's skill type (N the
    // skill's answers considered, 0 for all) among plays not aborted up to
    // the row's play, then its status: "COMPLETED" when the accuracy and
    // the summary's correct answers reach the skill's minimums, else
    // "IN_PROGRESS". The new status; nullopt without a summary.
    std::optional<std::string>
    computeStudentSkillSummaryAccuracy(const std::shared_ptr<ManagedObjectContext>& context,
                                       const std::shared_ptr<GamePlaySkill>& gamePlaySkill,
                                       const std::shared_ptr<StudentSkillSummary>& studentSkillSummary);

    // How many of the learner's newest rows of a skill type, per row
    // considered, the last-N summaries of an end of play read in memory
    // before they leave the query to SQL; 0 always leaves it to SQL, which
    // walks the learner's index newest first and stops at N (about 2 ms
    // against 10 ms for a window of NewestWindowFactor at 100,000 answers).
    // Both ways give the same summaries; tests compare them.
    void setNewestWindowFactor(std::size_t factor) { newestWindowFactor = factor; }
    static constexpr std::size_t DefaultNewestWindowFactor = 0;
    static constexpr std::size_t NewestWindowFactor = 8;

private:
    using Context = std::shared_ptr<ManagedObjectContext>;
    // Summaries of a received board by skill-type entityId (decimal text), in
    // the order the skill types were first met.
    using SkillTypeSummaries = std::vector<std::pair<std::string, std::shared_ptr<EquationSummary>>>;
    // What a split-screen start changed, so a failed one can be undone.
    struct StartChanges {
        std::vector<std::shared_ptr<ManagedObject>> inserted;
        std::vector<std::pair<std::shared_ptr<GamePlay>, std::optional<std::string>>> aborted;
    };

    Log() = default;

    // Recording steps; only the operations above save.
    void startGamePlayForEquations(const std::shared_ptr<EquationGeneratorResponse>& response, std::int32_t studentId,
                                   const Context& context);
    // Marks the learner's "IN_PROGRESS" plays "PLAY_ABORTED"; the plays with
    // their former status.
    std::vector<std::pair<std::shared_ptr<GamePlay>, std::optional<std::string>>>
    abortOldGamePlaysForSudentWithId(std::int32_t studentId, const Context& context);
    std::shared_ptr<GamePlay> createNewGamePlay(std::int32_t studentId, std::optional<std::int32_t> resultSubTypeId,
                                                const Context& context);
    std::shared_ptr<GamePlay> createNewGamePlayForStudentWithId(
        std::int32_t studentId, const std::shared_ptr<EquationGeneratorResponse>& response, const Context& context);
    std::shared_ptr<GamePlay> createNewGamePlayForStudentWithId(std::int32_t studentId,
                                                                EquationGeneratorResponse& response,
                                                                const GridCellInfoGrid& grid, std::int32_t answer,
                                                                const Context& context, StartChanges& changes);
    // The row of one equation; writes its entityId back into the equation.
    // `error` tells of a skill type that could not be taken into the context.
    std::shared_ptr<GamePlayEquation> addGamePlayEquation(const Context& context,
                                                          const std::shared_ptr<GamePlay>& gamePlay,
                                                          const std::shared_ptr<Equation>& equation,
                                                          std::int32_t nextEntityId, std::string* error);
    std::shared_ptr<GamePlaySkill> createGamePlaySkillForGamePlay(const std::shared_ptr<GamePlay>& gamePlay,
                                                                  const EquationSummary& equationSummary,
                                                                  std::int32_t nextEntityId, const Context& context);
    // Counts the equation in its skill type's summary, made on first use.
    void fillSkillTypeSummary(SkillTypeSummaries& summaries, const std::shared_ptr<Equation>& equation,
                              std::int32_t answer);
    void undoStart(const StartChanges& changes, const Context& context);
    void replaceEquationDuringGamePlay(const std::shared_ptr<Equation>& oldEquation,
                                       const std::shared_ptr<Equation>& newEquation, bool isOldEquationToBeDeleted,
                                       const Context& context);
    void createGameLog(const std::shared_ptr<Equation>& equation, std::int32_t result, const Context& context);

    // End-of-play steps, in the order they run.
    void endGamePlay(std::int32_t candiesToCollect, bool shouldUpdateStoryProgress, std::int32_t studentId,
                     std::optional<std::int32_t> correctCandiesEaten, const Context& context);
    void updateGamePlayForGameEnded(const Context& context, const std::shared_ptr<GamePlay>& gamePlay,
                                    std::optional<std::int32_t> correctCandiesEaten);
    void updateGamePlaySkillsForGameEnded(const Context& context, const std::shared_ptr<GamePlay>& gamePlay);
    void updateGamePlaySkillCounts(const Context& context, const std::shared_ptr<GamePlaySkill>& row,
                                   const std::shared_ptr<GamePlay>& gamePlay);
    void updateStudentSkillSummaryForGameEnded(const Context& context, const std::shared_ptr<GamePlay>& gamePlay,
                                               const std::shared_ptr<StudentScene>& studentScene,
                                               std::size_t windowFactor);
    // computeStudentSkillSummaryAccuracy, its play-skill rows read from the
    // learner's newest rows of the skill type with the window factor (0: the
    // whole history in SQL).
    std::optional<std::string> computeSummaryMeasures(const Context& context,
                                                      const std::shared_ptr<GamePlaySkill>& gamePlaySkill,
                                                      const std::shared_ptr<StudentSkillSummary>& studentSkillSummary,
                                                      std::size_t windowFactor);
    void reportSkillCompleted(const GamePlaySkill& row, const std::shared_ptr<StudentScene>& studentScene);
    void updateStudentCandiesCountForGameEnded(const Context& context, bool shouldUpdateStoryProgress,
                                               const std::shared_ptr<GamePlay>& gamePlay);
    void updateStudentSceneForGameEnded(const std::shared_ptr<StudentScene>& studentScene,
                                        bool shouldUpdateStoryProgress);
    void updateStudentLevelForGameEnded(const Context& context, const std::shared_ptr<GamePlay>& gamePlay,
                                        std::int32_t totalCandiesToDefeatOpponent);

    // Saves; a failure is logged as an unresolved error.
    void saveLoggingFailure(const Context& context);

    std::size_t newestWindowFactor = DefaultNewestWindowFactor;
};

} // namespace quorvane
