// Recording a play: the queued start from generated equations, answers and
// replacements queued behind it, and the split-screen start from the other
// half's board, including one that fails half-way.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/model/GameLog.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlayEquation.h"
#include "data/twoplayer/GameBeginMessage.h"
#include "equations/GridEquationMapper.h"
#include "equations/GridEquationMappingError.h"
#include "equations/LogFixture.h"
#include "platform/store/PersistentStore.h"
#include "platform/store/SqliteDatabase.h"
#include "support/LogCapture.h"

namespace quorvane {
namespace {

// Adds helpers that write play rows directly and read back the equation row ids the Log assigned.
class LogRecordingTest : public LogFixture {
protected:
    std::shared_ptr<GamePlay> play(int id, int studentId, const char* status)
    {
        // The row is not saved here; tests call save() when the Log must find it in the store.
        auto row = GamePlay::createManagedObjectInContext(context);
        row->setEntityId(id);
        row->setStudent(Student::findByEntityId(studentId, context));
        row->setStatus(std::string(status));
        return row;
    }

    // A begin message for the fixture's prompt and answer 7 with an empty grid.
    static GameBeginMessage message()
    {
        GameBeginMessage made;
        // Answer 7 and value 3 match the fixture's prompt, and initializeGrid leaves every cell
        // empty until a test maps an equation into it.
        made.answer = 7;
        made.resultSubType = PromptSubTypeValue;
        made.setTopicCode("T1");
        GridEquationMapper::initializeGrid(made.grid);
        return made;
    }

    std::vector<std::int32_t> rowIdsOf(const std::vector<std::shared_ptr<Equation>>& equations)
    {
        std::vector<std::int32_t> ids;
        for (const auto& equation : equations) {
            // An equation with no row id shows as -1, so missing ids still appear in the compared
            // vector.
            ids.push_back(equation->gamePlayEqationEntityId().value_or(-1));
        }
        return ids;
    }
};

TEST_F(LogRecordingTest, StartAbortsTheLearnersOpenPlayAndWritesARowPerEquationAndSummary)
{
    // The learner's open play gets id 1 and the other learner's gets id 2.
    auto mine = play(1, Learner, RecordStatus::IN_PROGRESS);
    play(2, OtherLearner, RecordStatus::IN_PROGRESS);
    // Stray rows with ids 40 and 20 make the new rows continue after the highest id: equations 41
    // to 43 and skills 21 and 22, while the new play takes 3 after plays 1 and 2.
    GamePlayEquation::createManagedObjectInContext(context)->setEntityId(40);
    GamePlaySkill::createManagedObjectInContext(context)->setEntityId(20);
    save();
    const std::vector<std::shared_ptr<Equation>> equations{
        equation(Addition, 3, 4, true), equation(Subtraction, 9, 5, false, 4), equation(Addition, -1, -1, false)};

    auto made = response(equations, {Subtraction, Addition});
    log().startGamePlayForEquations(made, Learner);
    // Right after the call no row id is set and only two plays exist, because the start is queued
    // until runDueJobs.
    EXPECT_FALSE(equations[0]->gamePlayEqationEntityId()) << "the start only runs after the caller returns";
    EXPECT_EQ(GamePlay::countOfEntities(), 2u);
    // Dropping the test's reference shows that the queued job keeps the response alive on its own.
    made.reset(); // the board may let go of its response meanwhile
    runDueJobs();

    EXPECT_EQ(mine->status(), RecordStatus::PLAY_ABORTED);
    EXPECT_EQ(openPlayOf(OtherLearner)->entityId(), 2) << "another learner's play stays open";
    const auto started = openPlayOf(Learner);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->entityId(), 3);
    EXPECT_TRUE(started->startDate());
    EXPECT_FALSE(started->endDate());
    EXPECT_EQ(started->isSynced(), false);
    // Starts at 0 although the learner already holds 5 candies.
    EXPECT_EQ(started->totalCandiesCollected(), 0);
    ASSERT_TRUE(started->resultSubType());
    // The play points at result subtype 5, the one behind the prompt the response carries.
    EXPECT_EQ(started->resultSubType()->entityId(), ResultSubTypeId);

    // One row per equation in list order, including the blank candy.
    EXPECT_EQ(rowIdsOf(equations), (std::vector<std::int32_t>{41, 42, 43}));
    for (const auto& equation : equations) {
        const auto row = GamePlayEquation::findByEntityId(*equation->gamePlayEqationEntityId(), context);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->gamePlay(), started);
        EXPECT_EQ(row->skillType(), equation->skillType());
        EXPECT_EQ(row->num1(), equation->num1());
        EXPECT_EQ(row->num2(), equation->num2());
        EXPECT_EQ(row->answer(), equation->answer());
        EXPECT_EQ(row->desiredAnswer(), equation->correctAnswer());
        EXPECT_EQ(row->isCorrect(), equation->isCorrect());
        EXPECT_EQ(row->equation(), equation->value());
        EXPECT_EQ(row->isSynced(), false);
    }

    const auto skills = started->gamePlaySkills();
    ASSERT_EQ(skills.size(), 2u);
    // Skill rows follow the order of the response's summaries, Subtraction then Addition, not the
    // order of the equations.
    const int skillTypeOrder[] = {Subtraction, Addition};
    for (std::size_t i = 0; i < skills.size(); ++i) {
        EXPECT_EQ(skills[i]->entityId(), 21 + static_cast<int>(i));
        EXPECT_EQ(skills[i]->skillType()->entityId(), skillTypeOrder[i]);
        // Totals are copied from the summary's 9 and 9, while per-play counts, accuracy and speed
        // start at zero.
        EXPECT_EQ(skills[i]->totalCorrectAnswers(), 9);
        EXPECT_EQ(skills[i]->totalWrongAnswers(), 9);
        EXPECT_EQ(skills[i]->correctAnswers(), 0);
        EXPECT_EQ(skills[i]->wrongAnswers(), 0);
        EXPECT_EQ(skills[i]->accuracy(), 0.0);
        EXPECT_EQ(skills[i]->speed(), 0.0);
    }
    // The queued job saved everything it wrote.
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(LogRecordingTest, AnswersAndReplacementsQueuedBehindTheStartRunInOrderAndOutliveTheNextStart)
{
    auto right = equation(Addition, 3, 4, true);
    auto wrong = equation(Addition, 2, 2, false, 4);
    auto other = equation(Subtraction, 9, 2, true);
    auto afterEaten = equation(Addition, 5, 2, true);
    auto afterUneaten = equation(Addition, 6, 1, true);
    auto neverShown = equation(Addition, 1, 1, false, 2);

    // Nothing has run yet when the child starts eating.
    log().startGamePlayForEquations(response({right, wrong, other}, {Addition, Subtraction}), Learner);
    // Every call before runDueJobs is queued behind the start and runs in call order, so right
    // already has row 1 when its answer is logged.
    log().createGameLog(right, Log::CorrectResult);
    // Row ids are right 1, wrong 2 and other 3. With false, right's row 1 stays and afterEaten
    // gets row 4; with true, wrong's row 2 is removed and afterUneaten gets row 5.
    log().replaceEquationDuringGamePlay(right, afterEaten, false);
    log().replaceEquationDuringGamePlay(wrong, afterUneaten, true);
    log().createGameLog(afterEaten, Log::CorrectResult);
    log().createGameLog(other, Log::WrongResult);
    log().createGameLog(wrong, Log::WrongResult); // its row is gone: nothing
    log().createGameLog(neverShown, Log::CorrectResult); // never recorded: nothing
    // The second start is queued last: it aborts play 1 and opens play 2, and the answers logged
    // earlier stay with play 1.
    log().startGamePlayForEquations(response({equation(Addition, 1, 2, false)}, {Addition}), Learner);
    runDueJobs();

    const auto first = GamePlay::findByEntityId(1, context);
    EXPECT_EQ(first->status(), RecordStatus::PLAY_ABORTED);
    EXPECT_EQ(openPlayOf(Learner)->entityId(), 2);

    struct Answer {
        std::int32_t id;
        std::int32_t result;
        std::string equation;
        int skillType;
    };
    // Ids follow the order of the three answers that found a row; result 1 marks a correct answer
    // and 0 a wrong one.
    const std::vector<Answer> expected{
        {1, 1, right->value(), Addition}, {2, 1, afterEaten->value(), Addition}, {3, 0, other->value(), Subtraction}};
    const auto answers =
        GameLog::fetchWithPredicate(std::nullopt, SortDescriptor(key(GameLog::kEntityIdAttribute), true), context, 0);
    ASSERT_EQ(answers.size(), expected.size());
    for (std::size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(answers[i]->entityId(), expected[i].id);
        EXPECT_EQ(answers[i]->result(), expected[i].result);
        EXPECT_EQ(answers[i]->equation(), expected[i].equation);
        EXPECT_EQ(answers[i]->desiredAnswer(), "7");
        EXPECT_EQ(answers[i]->isSynced(), false);
        // Each answer links to play 1's skill row for its skill type, not to the later play.
        EXPECT_EQ(answers[i]->gamePlaySkill(), playSkill(first, expected[i].skillType));
    }

    // The eaten candy's row stays beside its replacement; the uneaten one's
    // row is replaced.
    EXPECT_EQ(rowIdsOf({right, wrong, other, afterEaten, afterUneaten}), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(GamePlayEquation::findByEntityId(2, context));
    const auto firstRows = GamePlayEquation::fetchWithPredicate(
        key(GamePlayEquation::Relationships::gamePlay) == first,
        SortDescriptor(key(GamePlayEquation::kEntityIdAttribute), true), context, 0);
    std::vector<std::int32_t> firstIds;
    for (const auto& row : firstRows) {
        firstIds.push_back(row->entityId().value_or(-1));
    }
    // Play 1 keeps rows 1, 3, 4 and 5; the second start's equation belongs to play 2.
    EXPECT_EQ(firstIds, (std::vector<std::int32_t>{1, 3, 4, 5}));
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(LogRecordingTest, AnswersWhoseSaveFailsStayPendingWithTheirOwnIdsUntilASaveSucceeds)
{
    auto right = equation(Addition, 3, 4, true);
    log().startGamePlayForEquations(response({right}, {Addition}), Learner);
    runDueJobs();
    auto& database = context->persistentStore()->database();
    // The trigger makes every insert into GameLog fail, so saves that carry an answer fail until
    // it is dropped.
    ASSERT_TRUE(database.execute("CREATE TRIGGER refuse BEFORE INSERT ON \"GameLog\" "
                                 "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));

    test::LogCapture capture;
    log().createGameLog(right, Log::CorrectResult);
    log().createGameLog(right, Log::WrongResult);
    runDueJobs();
    const auto lines = capture.lines();
    // Each of the two refused saves logs one line that starts with "Unresolved error ".
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("Unresolved error ", 0) == 0; }),
              2);

    ASSERT_TRUE(database.execute("DROP TRIGGER refuse"));
    // With inserts allowed again, this save also writes the two answers left pending.
    log().createGameLog(right, Log::CorrectResult);
    runDueJobs();
    // Restarting reads what reached the database, not what the context holds in memory.
    context = restartStore();
    const auto answers =
        GameLog::fetchWithPredicate(std::nullopt, SortDescriptor(key(GameLog::kEntityIdAttribute), true), context, 0);
    std::vector<std::int32_t> ids;
    for (const auto& answer : answers) {
        ids.push_back(answer->entityId().value_or(-1));
    }
    // The refused answers keep ids 1 and 2 from when they were logged, and the third takes 3, so
    // no id is reused.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(LogRecordingTest, SplitScreenStartRecordsTheNonEmptyCellsRowByRow)
{
    // The open play that the split-screen start must abort.
    play(1, Learner, RecordStatus::IN_PROGRESS);
    save();
    GameBeginMessage board = message();
    struct Cell {
        int x, y;
        std::shared_ptr<Equation> equation;
    };
    // Listed in the order the half places them: row y, then column x.
    const std::vector<Cell> cells{{1, 0, equation(Addition, 3, 4, true)},
                                  {2, 0, equation(Subtraction, 9, 5, false, 4)},
                                  {0, 1, equation(Addition, 2, 2, false, 4)},
                                  {5, 5, equation(Addition, 6, 1, true)}};
    for (const Cell& cell : cells) {
        // The grid is indexed [x][y].
        GridEquationMapper::mapToGridCellInfoFrom(cell.equation, board.grid[cell.x][cell.y]);
    }

    const auto received = log().startGamePlayForMessage(board, Learner);

    ASSERT_TRUE(received);
    EXPECT_EQ(received->topicResultSubType(), TopicResultSubType::findByEntityId(1, context));
    EXPECT_EQ(received->answers(), std::vector<std::string>{"7"});
    ASSERT_EQ(received->equations().size(), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& equation = received->equations()[i];
        EXPECT_EQ(equation->value(), cells[i].equation->value());
        EXPECT_EQ(equation->isCorrect(), cells[i].equation->isCorrect());
        // Row ids start at 1 because the store holds no equation rows, and they follow the cell
        // order.
        EXPECT_EQ(equation->gamePlayEqationEntityId(), static_cast<std::int32_t>(i) + 1);
        const auto row = GamePlayEquation::findByEntityId(static_cast<std::int32_t>(i) + 1, context);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->skillType(), cells[i].equation->skillType());
        EXPECT_EQ(row->desiredAnswer(), cells[i].equation->correctAnswer());
    }

    // One summary per skill type, in the order first met, holding only the
    // message's answer and no generator.
    struct Summary {
        int skillType, correct, wrong;
    };
    // Addition first meets cell 0, which is correct, then cell 2, wrong, and cell 3, correct,
    // giving 2 and 1; Subtraction has only cell 1, wrong, giving 0 and 1. These totals are counted
    // from the cells, unlike the 9 and 9 of response().
    const Summary expected[] = {{Addition, 2, 1}, {Subtraction, 0, 1}};
    const auto started = openPlayOf(Learner);
    ASSERT_TRUE(started);
    // Play id 2 follows the aborted play 1.
    EXPECT_EQ(started->entityId(), 2);
    EXPECT_EQ(GamePlay::findByEntityId(1, context)->status(), RecordStatus::PLAY_ABORTED);
    ASSERT_TRUE(started->resultSubType());
    EXPECT_EQ(started->resultSubType()->entityId(), ResultSubTypeId);
    const auto skills = started->gamePlaySkills();
    ASSERT_EQ(received->equationsSummaries().size(), 2u);
    ASSERT_EQ(skills.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& summary = received->equationsSummaries()[i];
        EXPECT_EQ(summary->skillType()->entityId(), expected[i].skillType);
        EXPECT_EQ(summary->chosenAnswer(), std::vector<int>{7});
        EXPECT_EQ(summary->allAnswers(), std::vector<int>{7});
        EXPECT_FALSE(summary->equationGenerator());
        EXPECT_EQ(summary->totalCorrectAnswers(), expected[i].correct);
        EXPECT_EQ(summary->totalWrongAnswers(), expected[i].wrong);
        EXPECT_EQ(skills[i]->entityId(), static_cast<std::int32_t>(i) + 1);
        EXPECT_EQ(skills[i]->skillType()->entityId(), expected[i].skillType);
        EXPECT_EQ(skills[i]->totalCorrectAnswers(), expected[i].correct);
        EXPECT_EQ(skills[i]->totalWrongAnswers(), expected[i].wrong);
    }
    EXPECT_FALSE(context->hasChanges()) << "recorded and saved before returning";
}

TEST_F(LogRecordingTest, AnEmptyBoardWhoseTopicCodeFillsItsFieldGivesAnEmptyPlayWithoutPrompt)
{
    GameBeginMessage board = message();
    // No zero byte: the code is read up to the field's end, never past it.
    std::memset(board.topicCode, 'T', sizeof board.topicCode);

    const auto received = log().startGamePlayForMessage(board, Learner);

    // No prompt matches a code that fills the field, and an empty grid gives no equations or
    // summaries, yet a play is still opened, with no result subtype.
    EXPECT_FALSE(received->topicResultSubType());
    EXPECT_TRUE(received->equations().empty());
    EXPECT_TRUE(received->equationsSummaries().empty());
    const auto started = openPlayOf(Learner);
    ASSERT_TRUE(started);
    EXPECT_FALSE(started->resultSubType());
    EXPECT_TRUE(started->gamePlaySkills().empty());
}

TEST_F(LogRecordingTest, AFailedSplitScreenStartLeavesNothingForALaterSave)
{
    play(1, Learner, RecordStatus::IN_PROGRESS);
    save();
    GameBeginMessage board = message();
    // Cells (0,0) and (1,0) are mapped before the failing one at (2,0).
    GridEquationMapper::mapToGridCellInfoFrom(equation(Addition, 3, 4, true), board.grid[0][0]);
    GridEquationMapper::mapToGridCellInfoFrom(equation(Subtraction, 9, 5, false, 4), board.grid[1][0]);
    // A skill the store does not know, after a cell that was recorded.
    GridEquationMapper::mapToGridCellInfoFrom(equation(Addition, 1, 1, false, 2), board.grid[2][0]);
    // The store has no skill code S99, so mapping the third cell throws after two cells were
    // recorded.
    std::strcpy(board.grid[2][0].skillCode, "S99");

    {
        test::LogCapture capture;
        EXPECT_THROW(log().startGamePlayForMessage(board, Learner), GridEquationMappingError);
        const auto lines = capture.lines();
        // The logged line names the unknown skill code.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Well we messedup: SkillType Code S99 and sequence: 1 "),
                  lines.end());
    }
    // Play 1 is back in progress, so the abort done by the failed start was undone.
    const auto reopened = openPlayOf(Learner);
    ASSERT_TRUE(reopened) << "the learner's open play is open again";
    EXPECT_EQ(reopened->entityId(), 1);

    // Another learner's start saves the context afterwards.
    log().startGamePlayForEquations(response({equation(Addition, 3, 4, true)}, {Addition}), OtherLearner);
    runDueJobs();
    context = restartStore();

    const auto plays =
        GamePlay::fetchWithPredicate(std::nullopt, SortDescriptor(key(GamePlay::kEntityIdAttribute), true), context, 0);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0]->status(), RecordStatus::IN_PROGRESS);
    EXPECT_EQ(plays[1]->student()->entityId(), OtherLearner);
    // The other learner's play takes id 2, so nothing of the failed start holds it.
    EXPECT_EQ(plays[1]->entityId(), 2);
    // Only the other learner's one equation row and one skill row remain; the failed start's rows
    // were discarded.
    EXPECT_EQ(GamePlayEquation::findAll().size(), 1u);
    EXPECT_EQ(GamePlaySkill::findAll().size(), 1u);
}

} // namespace
} // namespace quorvane
