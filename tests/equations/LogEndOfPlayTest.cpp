// The end of a play: measures of each skill type, the learner's skill
// summaries over the recent history, completed skills reported, candies,
// the scene's attempts and completion, and the level.
#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "equations/LogFixture.h"
#include "support/LogCapture.h"

namespace quorvane {
namespace {

class LogEndOfPlayTest : public LogFixture {
protected:
    // Counts only whole lines equal to the given one, not lines that contain it.
    static long countOf(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::count(lines.begin(), lines.end(), line);
    }

    // Starts a play of the equations (one summary per skill type met) and
    // runs the queued start.
    void start(int studentId, const std::vector<std::shared_ptr<Equation>>& equations)
    {
        // Collects each skill type id once in first-seen order, e.g. Addition, Addition,
        // Subtraction give two ids; an equation whose skill type has no entity id counts as 0.
        std::vector<int> skillTypes;
        for (const auto& made : equations) {
            const int id = made->skillType()->entityId().value_or(0);
            if (std::find(skillTypes.begin(), skillTypes.end(), id) == skillTypes.end()) {
                skillTypes.push_back(id);
            }
        }
        log().startGamePlayForEquations(response(equations, skillTypes), studentId);
        // The start is queued, so the due jobs must run before answers can be logged against the
        // new play.
        runDueJobs();
    }

    void answer(const std::shared_ptr<Equation>& eaten, std::int32_t result)
    {
        log().createGameLog(eaten, result);
        // Runs the queued write at once, so each answer is stored before the next step of the
        // test.
        runDueJobs();
    }

    // Rows of a history written straight into the store.
    std::shared_ptr<GamePlay> pastPlay(int id, int studentId, const char* status)
    {
        // History rows are written straight into the store with ids chosen by the caller, apart
        // from the play flow under test.
        auto row = GamePlay::createManagedObjectInContext(context);
        row->setEntityId(id);
        row->setStudent(Student::findByEntityId(studentId, context));
        row->setStatus(std::string(status));
        return row;
    }
    std::shared_ptr<GamePlaySkill> pastPlaySkill(int id, const std::shared_ptr<GamePlay>& play, double accuracy,
                                                 double speed)
    {
        auto row = GamePlaySkill::createManagedObjectInContext(context);
        row->setEntityId(id);
        row->setGamePlay(play);
        // Every past row measures the Addition skill type.
        row->setSkillType(skillTypeRow(Addition));
        row->setAccuracy(accuracy);
        row->setSpeed(speed);
        return row;
    }
    void pastAnswer(int id, const std::shared_ptr<GamePlaySkill>& row, int result)
    {
        auto made = GameLog::createManagedObjectInContext(context);
        made->setEntityId(id);
        made->setGamePlaySkill(row);
        made->setResult(result);
    }
};

TEST_F(LogEndOfPlayTest, AScriptedStoryPlayLeavesItsMeasuresProgressAndReports)
{
    auto first = equation(Addition, 3, 4, true);
    auto replaced = equation(Addition, 5, 2, true);
    auto wrong = equation(Addition, 2, 2, false, 4);
    auto blank = equation(Addition, -1, -1, false);
    auto subtraction = equation(Subtraction, 9, 2, true);
    auto subtractionWrong = equation(Subtraction, 9, 1, false, 8);
    auto replacement = equation(Addition, 6, 1, true);
    // levelTarget is the candy total expected to complete the scene.
    levelTarget = 8; // the learner's 5 candies and this play's 3 complete the scene

    // The replacement is not on the starting board; it enters only through the replace call below.
    start(Learner, {first, replaced, wrong, blank, subtraction, subtractionWrong});
    // 30 s pass before the answers and 45.9 s after them, 75.9 s in all.
    advance(30.0);
    answer(first, Log::CorrectResult);
    answer(wrong, Log::WrongResult);
    answer(subtraction, Log::CorrectResult);
    // The replaced equation leaves the board, and its row with it, before the replacement is
    // eaten.
    log().replaceEquationDuringGamePlay(replaced, replacement, true);
    answer(replacement, Log::CorrectResult);
    advance(45.9);

    // Log lines are captured from here on, for both ends below.
    test::LogCapture capture;
    // The play is fetched while it is still open, since ending it closes it.
    const auto play = openPlayOf(Learner);
    log().endGamePlay(8, true, Learner);

    EXPECT_EQ(play->status(), RecordStatus::PLAY_ENDED);
    // 30 + 45.9 = 75.9 s, stored as 75.
    EXPECT_EQ(play->duration(), 75) << "75.9 s, the fraction cut off";
    ASSERT_TRUE(play->endDate());
    // Three right candies were eaten: first, subtraction and the replacement.
    EXPECT_EQ(play->totalCandiesCollected(), 3);

    // Addition: 2 right and 1 wrong eaten; the board held 2 right (the
    // replaced one's row is gone) and 1 wrong, the blank candy not counted.
    // Accuracy (66.67 + 0) / 2 cut to 33; speed 2 a minute over 75 s, cut.
    const auto addition = playSkill(play, Addition);
    EXPECT_EQ(addition->correctAnswers(), 2);
    EXPECT_EQ(addition->wrongAnswers(), 1);
    EXPECT_EQ(addition->totalCorrectAnswers(), 2);
    EXPECT_EQ(addition->totalWrongAnswers(), 1);
    EXPECT_EQ(addition->accuracy(), 33.0);
    // Two right answers over 75 s, i.e. 1.25 minutes, give 1.6 a minute, cut to 1.
    EXPECT_EQ(addition->speed(), 1.0);
    const auto subtractionRow = playSkill(play, Subtraction);
    // One right subtraction eaten and the wrong one left uneaten give 100; one answer over 1.25
    // minutes gives 0.8, cut to 0.
    EXPECT_EQ(subtractionRow->accuracy(), 100.0);
    EXPECT_EQ(subtractionRow->speed(), 0.0);

    // With no older history the summary carries the same measures as this play's row.
    const auto additionSummary = summaryOf(Learner, Addition);
    EXPECT_EQ(additionSummary->correctAnswers(), 2);
    EXPECT_EQ(additionSummary->wrongAnswers(), 1);
    EXPECT_EQ(additionSummary->accuracy(), 33.0);
    EXPECT_EQ(additionSummary->speed(), 1.0);
    EXPECT_EQ(additionSummary->status(), RecordStatus::IN_PROGRESS);
    EXPECT_EQ(summaryOf(Learner, Subtraction)->status(), RecordStatus::COMPLETED);

    // Only subtraction completes, so one analytics event and one notification are expected; the
    // event carries "Level 1", the level the play was played at.
    EXPECT_EQ(analytics->events,
              (std::vector<RecordingAnalyticsSink::Event>{{"S2", std::string("Completed"), std::string("Level 1")}}));
    EXPECT_EQ(
        notifications,
        (std::vector<NotificationObject>{{{"EventName", "Skill Completed"}, {"Speed", "0"}, {"Accuracy", "100"}}}));

    const auto learner = Student::findByEntityId(Learner, context);
    // The 5 earlier candies plus 3 reach the target of 8, which completes the scene and raises the
    // level to 2.
    EXPECT_EQ(learner->totalCandies(), 8);
    const auto scene = StudentScene::findByEntityId(1, context);
    EXPECT_EQ(scene->attempts(), 1);
    EXPECT_EQ(scene->status(), RecordStatus::COMPLETED);
    EXPECT_EQ(StudentLevel::getLevelFor(Learner, context)->currentLevel(), 2);
    EXPECT_FALSE(context->hasChanges()) << "saved before returning";

    // Nothing is open any more: a second end changes nothing.
    log().endGamePlay(8, true, Learner);
    EXPECT_EQ(scene->attempts(), 1);
    EXPECT_EQ(learner->totalCandies(), 8);
    const auto lines = capture.lines();
    EXPECT_EQ(countOf(lines, "Log endGamePlay"), 2);
    EXPECT_EQ(countOf(lines, "Log endGamePlay Done"), 1);

    // The maintenance pass measures ended plays again and leaves progress.
    addition->setAccuracy(0.0);
    additionSummary->setAccuracy(0.0);
    log().updateAccuracyForAllGamePlays();
    EXPECT_EQ(addition->accuracy(), 33.0);
    EXPECT_EQ(additionSummary->accuracy(), 33.0);
    EXPECT_EQ(learner->totalCandies(), 8);
    EXPECT_EQ(StudentLevel::getLevelFor(Learner, context)->currentLevel(), 2);
}

TEST_F(LogEndOfPlayTest, AccuracyIsCutToAWholeNumberAndCappedAt100WithAnAlertAbove)
{
    // Counts that blend to 100.4, 101 and -20.5 (more answers than equations
    // can only come from a broken history, but must not store above 100).
    struct Case {
        int correct, wrong, totalCorrect, totalWrong;
        double stored;
        bool alert;
    };
    // Each case gives answers right and wrong, then right and wrong equations on the board, the
    // stored accuracy and whether an alert is logged.
    const Case cases[] = {{11, 3, 9, 0, 100.0, false}, {3, 2, 2, 25, 100.0, true}, {11, 8, 18, 5, -20.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::vector<std::shared_ptr<Equation>> equations;
        for (int i = 0; i < c.totalCorrect; ++i) {
            equations.push_back(equation(Addition, i, 1, true));
        }
        for (int i = 0; i < c.totalWrong; ++i) {
            equations.push_back(equation(Addition, i, 2, false, 4));
        }
        start(Learner, equations);
        // Answers cycle over the board by index, the first c.correct of them right; e.g. 11
        // answers on a board of 9 revisit the first two equations.
        for (int i = 0; i < c.correct + c.wrong; ++i) {
            log().createGameLog(equations[static_cast<std::size_t>(i) % equations.size()],
                                i < c.correct ? Log::CorrectResult : Log::WrongResult);
        }
        runDueJobs();

        test::LogCapture capture;
        const auto play = openPlayOf(Learner);
        log().endGamePlay(1000, false, Learner);

        // 100.4 is cut to 100 with no alert, 101 is capped at 100 with one alert, and -20.5 is cut
        // towards zero to -20 with no alert.
        EXPECT_EQ(playSkill(play, Addition)->accuracy(), c.stored);
        const auto lines = capture.lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.find("Alert Alert Alert") != line.npos; }),
                  c.alert ? 1 : 0);
        if (c.alert) {
            // The alert line must appear exactly once, with this exact text.
            EXPECT_EQ(countOf(lines, "######################Alert Alert Alert############# 101 for skill: 11"), 1);
        }
    }
}

TEST_F(LogEndOfPlayTest, SummariesCountOnlyTheNewestAnswersAndRowsOfTheLearnersPlaysUpToThisOne)
{
    // Skill 1's summaries weigh only the 2 newest answers.
    Skill::findByEntityId(1, context)->setLastNAnswerToConsider(2);
    // Answers (result) by entityId: 1, 2 right in ended play 1; 3 right in
    // ended play 2; 4, 5 wrong in aborted play 3; 6 wrong in the other
    // learner's play 4; 7 wrong in play 6 of this learner, later than the
    // one ending; then this play's 8 wrong and 9 right.
    const auto past1 = pastPlaySkill(1, pastPlay(1, Learner, RecordStatus::PLAY_ENDED), 10.0, 1.0);
    const auto past2 = pastPlaySkill(2, pastPlay(2, Learner, RecordStatus::PLAY_ENDED), 50.0, 3.0);
    const auto aborted = pastPlaySkill(3, pastPlay(3, Learner, RecordStatus::PLAY_ABORTED), 100.0, 9.0);
    const auto others = pastPlaySkill(4, pastPlay(4, OtherLearner, RecordStatus::PLAY_ENDED), 100.0, 9.0);
    // Play 5 is still in progress, so it is the play that endGamePlay ends.
    const auto current = pastPlaySkill(5, pastPlay(5, Learner, RecordStatus::IN_PROGRESS), 0.0, 0.0);
    const auto later = pastPlaySkill(6, pastPlay(6, Learner, RecordStatus::PLAY_ENDED), 100.0, 9.0);
    // A single right Addition equation on play 5's board, so this play has one right equation and
    // no wrong ones.
    auto onBoard = GamePlayEquation::createManagedObjectInContext(context);
    onBoard->setEntityId(1);
    onBoard->setGamePlay(current->gamePlay());
    onBoard->setSkillType(skillTypeRow(Addition));
    onBoard->setNum1(3);
    onBoard->setIsCorrect(true);
    const std::pair<std::shared_ptr<GamePlaySkill>, int> answers[] = {{past1, 1},   {past1, 1},   {past2, 1},
                                                                      {aborted, 0}, {aborted, 0}, {others, 0},
                                                                      {later, 0},   {current, 0}, {current, 1}};
    // Answer ids run 1 to 9 in the order of the table.
    int id = 0;
    for (const auto& [row, result] : answers) {
        pastAnswer(++id, row, result);
    }
    save();

    log().endGamePlay(1000, false, Learner);

    // This play: 1 right, 1 wrong, 1 right equation: (50 + 100) / 2.
    EXPECT_EQ(current->accuracy(), 75.0);
    const auto summary = summaryOf(Learner, Addition);
    // The two newest answers of this learner, up to this play, are 9 and 8; answer 7 belongs to
    // the later play 6 and answer 6 to the other learner.
    EXPECT_EQ(summary->correctAnswers(), 1) << "answers 9 and 8 only";
    EXPECT_EQ(summary->wrongAnswers(), 1);
    EXPECT_EQ(summary->accuracy(), (75.0 + 50.0) / 2) << "rows of plays 5 and 2 only";
    // Speeds of the same two rows: (0 + 3) / 2 = 1.5.
    EXPECT_EQ(summary->speed(), (0.0 + 3.0) / 2);
    EXPECT_EQ(summary->status(), RecordStatus::IN_PROGRESS);
}

TEST_F(LogEndOfPlayTest, StoryFlagHintedCandiesAndAMissingSceneDecideCandiesSceneAndLevel)
{
    // Learner 2 has no scene but a level and a summary.
    auto level = StudentLevel::createManagedObjectInContext(context);
    level->setEntityId(2);
    level->setStudent(Student::findByEntityId(OtherLearner, context));
    level->setCurrentLevel(1);
    summary(Student::findByEntityId(OtherLearner, context), skillTypeRow(Subtraction));
    save();

    struct Case {
        const char* name;
        int learner;
        bool story;
        std::optional<std::int32_t> hinted;
        std::int32_t target;
        // Expected.
        std::int32_t collected, candies;
        std::optional<std::int32_t> attempts;
        const char* sceneStatus;
        std::int32_t level;
        std::optional<std::string> label;
    };
    // Every play logs two right candies of skill "S2", which completes it.
    const Case cases[] = {
        {"practice keeps candies and scene, but counts the attempt and the level", Learner, false, std::nullopt, 5, 2,
         5, 1, RecordStatus::NOT_STARTED, 2, "Level 1"},
        {"hinted candies count towards the total", Learner, true, 4, 9, 4, 9, 1, RecordStatus::COMPLETED, 2, "Level 1"},
        {"a hinted count below the logged one", Learner, true, 1, 100, 2, 7, 1, RecordStatus::NOT_STARTED, 1,
         "Level 1"},
        {"no current scene", OtherLearner, true, std::nullopt, 2, 2, 2, std::nullopt, nullptr, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto learner = Student::findByEntityId(c.learner, context);
        // The cases share one store, so candies, scene, level and events are reset before each.
        learner->setTotalCandies(c.learner == Learner ? 5 : 0);
        auto scene = StudentScene::findByEntityId(1, context);
        scene->setAttempts(0);
        scene->setStatus(std::string(RecordStatus::NOT_STARTED));
        StudentLevel::getLevelFor(c.learner, context)->setCurrentLevel(1);
        levelTarget = c.target;
        analytics->events.clear();
        save();
        auto right = equation(Subtraction, 9, 2, true);
        auto alsoRight = equation(Subtraction, 8, 1, true);
        start(c.learner, {right, alsoRight});
        answer(right, Log::CorrectResult);
        answer(alsoRight, Log::CorrectResult);
        const auto play = openPlayOf(c.learner);

        // In a practice play the candies are still counted for the play, but neither the learner's
        // total nor the scene's status changes.
        log().endGamePlay(c.target, c.story, c.learner, c.hinted);

        EXPECT_EQ(play->totalCandiesCollected(), c.collected);
        // A hinted count above the logged one is used, so 5 + 4 = 9 reaches target 9; a hint of 1
        // is below the logged 2, so 5 + 2 = 7 stays short of 100.
        EXPECT_EQ(learner->totalCandies(), c.candies);
        if (c.learner == Learner) {
            EXPECT_EQ(scene->attempts(), c.attempts);
            EXPECT_EQ(scene->status(), c.sceneStatus);
        } else {
            // Scene 1 belongs to Learner, so ending the other learner's play leaves its attempts
            // at 0.
            EXPECT_EQ(scene->attempts(), 0) << "another learner's scene is not touched";
        }
        EXPECT_EQ(StudentLevel::getLevelFor(c.learner, context)->currentLevel(), c.level);
        EXPECT_EQ(playSkill(play, Subtraction)->correctAnswers(), 2) << "measures come from the answers";
        EXPECT_EQ(analytics->events,
                  (std::vector<RecordingAnalyticsSink::Event>{{"S2", std::string("Completed"), c.label}}));
    }
}

TEST_F(LogEndOfPlayTest, SummariesFromTheNewestRowsMatchTheWholeHistoryOverRandomRounds)
{
    // Both learners play the same random rounds, one after the other. The
    // first learner's summaries are read from the newest rows, the second's
    // from the whole history in SQL, so after every round they must agree.
    // The other learner's rows, aborted plays and small windows send the
    // newest-row reading back to SQL now and then.
    const auto other = Student::findByEntityId(OtherLearner, context);
    summary(other, skillTypeRow(Addition));
    summary(other, skillTypeRow(Subtraction));
    save();

    struct Case {
        const char* name;
        int considered;
        // Factor given to the first learner's newest-row reading; the other learner always gets 0,
        // which reads the whole history in SQL.
        std::size_t windowFactor;
    };
    const Case cases[] = {
        {"the newest answer, in a window of one row", 1, 1},
        {"three answers, in a window of six rows", 3, 2},
        {"forty answers, in a window of eight rows each", 40, Log::NewestWindowFactor},
        {"every answer", 0, Log::NewestWindowFactor},
        {"forty answers, in SQL as by default", 40, Log::DefaultNewestWindowFactor},
    };
    // The store is not reset between cases, so each case's 16 rounds add to all the history before
    // them.
    constexpr int Rounds = 16;
    constexpr int SkippedAnswer = -1;
    struct Candy {
        int skillType;
        bool correct;
        int result;
    };
    std::mt19937 random(45);
    // Returns 0 to bound - 1, e.g. below(3) gives 0, 1 or 2.
    const auto below = [&random](int bound) { return static_cast<int>(random() % static_cast<unsigned>(bound)); };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int skillId : {1, 2}) {
            Skill::findByEntityId(skillId, context)->setLastNAnswerToConsider(c.considered);
        }
        save();
        for (int round = 0; round < Rounds; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            // Boards of 2 to 6 candies; each gets a random skill type and correctness, and one
            // answer in three is skipped, the others right or wrong.
            std::vector<Candy> board(static_cast<std::size_t>(2 + below(5)));
            for (Candy& candy : board) {
                candy = {below(2) == 0 ? Addition : Subtraction, below(2) == 0,
                         below(3) == 0 ? SkippedAnswer : below(2)};
            }
            // One round in four is left open, to be aborted when the next play starts.
            const bool ended = below(4) != 0; // else aborted by the next start
            const double seconds = 10.0 + below(50);

            // Both learners play the same board, time and answers, so any difference in their
            // summaries comes from the way they are read.
            for (int learner : {Learner, OtherLearner}) {
                log().setNewestWindowFactor(learner == Learner ? c.windowFactor : 0);
                std::vector<std::shared_ptr<Equation>> equations;
                for (const Candy& candy : board) {
                    equations.push_back(equation(candy.skillType, 3, 4, candy.correct));
                }
                start(learner, equations);
                advance(seconds);
                for (std::size_t i = 0; i < board.size(); ++i) {
                    if (board[i].result != SkippedAnswer) {
                        answer(equations[i], board[i].result);
                    }
                }
                if (ended) {
                    log().endGamePlay(1000, false, learner);
                }
            }

            // The learner's order holds every answer only while each names
            // its play's learner and skill type, which SQL then trusts too.
            for (const auto& row : GameLog::fetchWithPredicate(std::nullopt, std::nullopt, context, 0)) {
                const auto playSkill = row->gamePlaySkill();
                ASSERT_TRUE(playSkill && playSkill->gamePlay());
                EXPECT_EQ(row->student(), playSkill->gamePlay()->student()) << "answer " << *row->entityId();
                EXPECT_EQ(row->skillType(), playSkill->skillType()) << "answer " << *row->entityId();
                EXPECT_EQ(playSkill->student(), playSkill->gamePlay()->student()) << "answer " << *row->entityId();
            }
            for (int skillType : {Addition, Subtraction}) {
                SCOPED_TRACE("skill type " + std::to_string(skillType));
                const auto newest = summaryOf(Learner, skillType);
                const auto whole = summaryOf(OtherLearner, skillType);
                EXPECT_EQ(newest->correctAnswers(), whole->correctAnswers());
                EXPECT_EQ(newest->wrongAnswers(), whole->wrongAnswers());
                EXPECT_EQ(newest->accuracy(), whole->accuracy());
                EXPECT_EQ(newest->speed(), whole->speed());
                EXPECT_EQ(newest->status(), whole->status());
            }
        }
    }
    // Sets the newest-window factor back to its default once all cases have run.
    log().setNewestWindowFactor(Log::DefaultNewestWindowFactor);
}

} // namespace
} // namespace quorvane
