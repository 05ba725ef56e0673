// The play recorder over three learners with a long history each (5,000
// plays, 180,000 board equations, 100,000 answers): recording one answer
// (the queued write and its save, run off the main queue) and ending a play
// of 36 equations and 20 answers (recount, measures, the last-N summaries,
// candies, scene and level, and the save). Learner 1 played only 5 skill
// types, so each of its skill types has 20,000 answers; learner 2 moved
// through 100 skill types, 50 plays at a time, as a learner progresses;
// learner 3 only ever played the board's 3 skill types, so the play ends on
// all 100,000 of its answers (the worst case for the last-N look-ups).
// `BM_EndPlayAfterOthers` ends learner 3's play right after learner 1 played
// a batch of rounds of its own, so the store's newest rows are not learner 3's.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "BenchFolder.h"
#include "data/model/CoreDataStore.h"
#include "data/model/GameLog.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlayEquation.h"
#include "data/model/GamePlaySkill.h"
#include "data/model/QuorvaneModel.h"
#include "data/model/RecordStatus.h"
#include "data/model/Scene.h"
#include "data/model/Skill.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/Student.h"
#include "data/model/StudentLevel.h"
#include "data/model/StudentScene.h"
#include "data/model/StudentSkillSummary.h"
#include "data/services/LevelTable.h"
#include "equations/Equation.h"
#include "equations/EquationSummary.h"
#include "equations/Log.h"
#include "equations/generators/EquationGeneratorResponse.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/MainQueue.h"
#include "platform/store/ManagedObjectContext.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

constexpr int FewSkillTypesLearner = 1;
constexpr int ProgressingLearner = 2;
constexpr int BoardOnlyLearner = 3;
constexpr int HistoryPlays = 5'000;
constexpr int SkillTypesPerPlay = 4;
constexpr int AnswersPerPlaySkill = 5; // 100,000 answers a learner
constexpr int BoardEquations = 36;
constexpr int BoardSkillTypes = 3;
constexpr int AnswersPerPlay = 20;
constexpr int AnswersConsidered = 40;
constexpr int PlaysPerStage = 50;

// A learner's skill types and how a history play picks among them.
struct LearnerPlan {
    int studentId;
    int firstSkillTypeId;
    int skillTypeCount;
    int playsPerStage; // plays before the learner moves on by one skill type
};
constexpr LearnerPlan Plans[] = {{FewSkillTypesLearner, 1, 5, 1},
                                 {ProgressingLearner, 101, 100, PlaysPerStage},
                                 {BoardOnlyLearner, 301, BoardSkillTypes, 1}};
const char* const PlanLabels[] = {"5 skill types", "100 skill types", "3 skill types, 100,000 answers"};
// How the last-N summaries read the history: the window factor, 0 for one
// query in SQL (the game's default, through the learner's index; before
// model version 7 it sorted the skill type's whole history).
constexpr int WholeHistory = 0;
constexpr int DefaultWindow = static_cast<int>(Log::NewestWindowFactor);
constexpr int LargeWindow = 2 * DefaultWindow;
constexpr int RoundsPerRepetition = 100;
constexpr int Repetitions = 8;
// More answers than the default window of the store's newest rows holds
// (20 rounds of 20 answers against 8 x 40 rows).
constexpr int OtherLearnerRounds = 20;
constexpr int AfterOthersIterations = 10;

class FixedLevelTable : public LevelTable {
public:
    Level findStrategyFor(const StudentScene&) const override { return {std::nullopt, 1'000'000}; }
};

// The game's store in a temporary folder (removed at exit), with the
// curriculum rows and the two learners' histories.
class RecorderWorld {
public:
    static RecorderWorld& shared()
    {
        static RecorderWorld world;
        return world;
    }

    // Starts a play of a fresh board for the learner and runs the queued
    // start: 36 equations over the skill types of the learner's latest
    // plays, a third of them right.
    std::shared_ptr<EquationGeneratorResponse> startPlay(const LearnerPlan& plan) const
    {
        auto response = std::make_shared<EquationGeneratorResponse>();
        response->answers().push_back("7");
        for (int i = 0; i < BoardEquations; ++i) {
            auto equation = std::make_shared<Equation>();
            equation->setSkillType(skillTypeOf(plan, HistoryPlays, i % BoardSkillTypes));
            equation->setNum1(i);
            equation->setNum2(7 - i);
            equation->setOp(Equation::AdditionOperator);
            equation->setIsCorrect(i % 3 == 0);
            equation->setAnswer(i % 3 == 0 ? "7" : "8");
            equation->setCorrectAnswer("7");
            equation->setValue(equation->description());
            response->equations().push_back(equation);
        }
        for (int i = 0; i < BoardSkillTypes; ++i) {
            response->equationsSummaries().push_back(std::make_shared<EquationSummary>(
                skillTypeOf(plan, HistoryPlays, i), std::vector<int>{7}, std::vector<int>{7}, nullptr, 4, 8));
        }
        Log::getSharedInstance().startGamePlayForEquations(response, plan.studentId);
        MainQueue::getSharedInstance().drain();
        return response;
    }

private:
    RecorderWorld()
    {
        spdlog::set_level(spdlog::level::err);
        FileLocations::setDocumentsDirectory(folder / "documents");
        FileLocations::ensureDirectory(folder / "documents");
        const fs::path bundle = folder / "bundle";
        FileLocations::ensureDirectory(bundle / "Assets" / "db");
        std::string error;
        if (!QuorvaneModel::createEmptyStore(bundle / "Assets" / "db" / "quorvane-model.sqlite", &error)) {
            spdlog::critical("{}", error);
            std::abort();
        }
        FileLocations::setBundleRoot(bundle);
        CoreDataStore::defaultStore().bootstrapPersistantStoreIfRequired(false);
        context = CoreDataStore::mainQueueContext();
        LevelTable::slot.install(std::make_shared<FixedLevelTable>());
        auto skill = Skill::createManagedObjectInContext(context);
        skill->setEntityId(1);
        skill->setCode("S1");
        skill->setMinAccuracy(80.0);
        skill->setMinCorrectAnswers(20);
        skill->setLastNAnswerToConsider(AnswersConsidered);
        for (const LearnerPlan& plan : Plans) {
            addLearner(plan, skill);
        }
        for (const LearnerPlan& plan : Plans) {
            addHistory(plan);
        }
    }

    std::shared_ptr<SkillType> skillTypeOf(const LearnerPlan& plan, int play, int slot) const
    {
        const int offset = (play / plan.playsPerStage + slot) % plan.skillTypeCount;
        return skillTypes.at(static_cast<std::size_t>(plan.firstSkillTypeId + offset));
    }

    void addLearner(const LearnerPlan& plan, const std::shared_ptr<Skill>& skill)
    {
        auto student = Student::createManagedObjectInContext(context);
        student->setEntityId(plan.studentId);
        student->setTotalCandies(0);
        for (int id = plan.firstSkillTypeId; id < plan.firstSkillTypeId + plan.skillTypeCount; ++id) {
            auto skillType = SkillTypeAddition::createManagedObjectInContext(context);
            skillType->setEntityId(id);
            skillType->setSequence(id);
            skillType->setSkill(skill);
            skillTypes[static_cast<std::size_t>(id)] = skillType;
            auto summary = StudentSkillSummary::createManagedObjectInContext(context);
            summary->setEntityId(id);
            summary->setStudent(student);
            summary->setSkillType(skillType);
            summary->setStatus(std::string(RecordStatus::IN_PROGRESS));
        }
        auto scene = Scene::createManagedObjectInContext(context);
        scene->setEntityId(plan.studentId);
        scene->setName("Level 1");
        scene->setType(StudentScene::kBoardSceneType);
        scene->setSequence(1);
        auto sceneRow = StudentScene::createManagedObjectInContext(context);
        sceneRow->setEntityId(plan.studentId);
        sceneRow->setScene(scene);
        sceneRow->setStudent(student);
        sceneRow->setStatus(std::string(RecordStatus::IN_PROGRESS));
        auto level = StudentLevel::createManagedObjectInContext(context);
        level->setEntityId(plan.studentId);
        level->setStudent(student);
        level->setCurrentLevel(1);
        if (!context->save()) {
            std::abort();
        }
    }

    void addHistory(const LearnerPlan& plan)
    {
        const auto student = Student::findByEntityId(plan.studentId, context);
        int playId = GamePlay::nextEntityIdInManagedObjectContext(context);
        int playSkillId = GamePlaySkill::nextEntityIdInManagedObjectContext(context);
        int equationId = GamePlayEquation::nextEntityIdInManagedObjectContext(context);
        int answerId = GameLog::nextEntityIdInManagedObjectContext(context);
        // A learner of fewer skill types than a play's meets each once a play.
        const int slots = std::min(SkillTypesPerPlay, plan.skillTypeCount);
        constexpr int AnswersPerHistoryPlay = SkillTypesPerPlay * AnswersPerPlaySkill;
        for (int play = 0; play < HistoryPlays; ++play) {
            auto gamePlay = GamePlay::createManagedObjectInContext(context);
            gamePlay->setEntityId(playId++);
            gamePlay->setStudent(student);
            gamePlay->setStatus(std::string(play % 10 == 9 ? RecordStatus::PLAY_ABORTED : RecordStatus::PLAY_ENDED));
            gamePlay->setDuration(90);
            for (int i = 0; i < BoardEquations; ++i) {
                auto equation = GamePlayEquation::createManagedObjectInContext(context);
                equation->setEntityId(equationId++);
                equation->setGamePlay(gamePlay);
                equation->setSkillType(skillTypeOf(plan, play, i % slots));
                equation->setNum1(i);
                equation->setIsCorrect(i % 3 == 0);
                equation->setDesiredAnswer("7");
            }
            for (int slot = 0; slot < slots; ++slot) {
                auto playSkill = GamePlaySkill::createManagedObjectInContext(context);
                playSkill->setEntityId(playSkillId++);
                playSkill->setGamePlay(gamePlay);
                playSkill->setSkillType(skillTypeOf(plan, play, slot));
                playSkill->setAccuracy(70.0);
                playSkill->setSpeed(3.0);
                const int answers = (AnswersPerHistoryPlay + slots - 1 - slot) / slots;
                for (int a = 0; a < answers; ++a) {
                    auto answer = GameLog::createManagedObjectInContext(context);
                    answer->setEntityId(answerId++);
                    answer->setGamePlaySkill(playSkill);
                    answer->setResult(a % 4 == 0 ? 0 : 1);
                    answer->setEquation("3+4");
                    answer->setDesiredAnswer("7");
                }
            }
        }
        if (!context->save()) {
            std::abort();
        }
    }

    BenchFolder bench;
    const fs::path& folder = bench.path();
    std::shared_ptr<ManagedObjectContext> context;
    std::map<std::size_t, std::shared_ptr<SkillType>> skillTypes;
};

// One answer: the queued write of its row and the save, as the board's tap
// leaves it to the main queue.
void BM_RecordOneAnswer(benchmark::State& state)
{
    const auto response = RecorderWorld::shared().startPlay(Plans[1]);
    std::size_t index = 0;
    for (auto _ : state) {
        const auto& equation = response->equations()[index++ % response->equations().size()];
        Log::getSharedInstance().createGameLog(equation, equation->isCorrect() ? 1 : 0);
        MainQueue::getSharedInstance().drain();
    }
}
BENCHMARK(BM_RecordOneAnswer)->Unit(benchmark::kMicrosecond);

// Ends one play of 36 equations and 20 answers for the learner; the play
// and its answers are recorded outside the timing.
void endOnePlay(benchmark::State& state, const LearnerPlan& plan)
{
    state.PauseTiming();
    const auto response = RecorderWorld::shared().startPlay(plan);
    for (int i = 0; i < AnswersPerPlay; ++i) {
        const auto& equation = response->equations()[static_cast<std::size_t>(i)];
        Log::getSharedInstance().createGameLog(equation, equation->isCorrect() ? 1 : 0);
    }
    MainQueue::getSharedInstance().drain();
    state.ResumeTiming();
    Log::getSharedInstance().endGamePlay(1'000'000, true, plan.studentId);
}

// The learner (first argument: 0, 1 or 2 for learners 1 to 3) and the
// window factor of the last-N summaries (second argument, 0 the whole
// history in SQL).
void setUpEndPlay(benchmark::State& state, const std::string& labelEnd = {})
{
    const auto learner = static_cast<std::size_t>(state.range(0));
    const auto factor = static_cast<std::size_t>(state.range(1));
    state.SetLabel(std::string(PlanLabels[learner]) + ", "
                   + (factor == WholeHistory ? std::string("in SQL") : "newest rows x" + std::to_string(factor))
                   + labelEnd);
    Log::getSharedInstance().setNewestWindowFactor(factor);
}

void BM_EndPlay(benchmark::State& state)
{
    setUpEndPlay(state);
    const LearnerPlan& plan = Plans[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        endOnePlay(state, plan);
    }
}
BENCHMARK(BM_EndPlay)
    ->ArgsProduct({{0, 1, 2}, {WholeHistory, DefaultWindow, LargeWindow}})
    ->Unit(benchmark::kMillisecond);

// Round after round on the same skill types: each repetition adds 100 plays
// (2,000 answers) to the history of the skill types it ends on, so a time
// that grows from one repetition to the next grows with the history.
void BM_EndPlayRounds(benchmark::State& state)
{
    BM_EndPlay(state);
}
BENCHMARK(BM_EndPlayRounds)
    ->ArgsProduct({{2}, {WholeHistory, DefaultWindow, LargeWindow}})
    ->Iterations(RoundsPerRepetition)
    ->Repetitions(Repetitions)
    ->Unit(benchmark::kMillisecond);

// Learner 3 ends a play right after learner 1 played and ended rounds of its
// own (outside the timing), whose answers fill the store's newest rows.
void BM_EndPlayAfterOthers(benchmark::State& state)
{
    setUpEndPlay(state, ", after " + std::to_string(OtherLearnerRounds) + " rounds of learner 1");
    for (auto _ : state) {
        state.PauseTiming();
        for (int round = 0; round < OtherLearnerRounds; ++round) {
            const auto response = RecorderWorld::shared().startPlay(Plans[0]);
            for (int i = 0; i < AnswersPerPlay; ++i) {
                const auto& equation = response->equations()[static_cast<std::size_t>(i)];
                Log::getSharedInstance().createGameLog(equation, equation->isCorrect() ? 1 : 0);
            }
            MainQueue::getSharedInstance().drain();
            Log::getSharedInstance().endGamePlay(1'000'000, true, Plans[0].studentId);
        }
        state.ResumeTiming();
        endOnePlay(state, Plans[2]);
    }
}
BENCHMARK(BM_EndPlayAfterOthers)
    ->ArgsProduct({{2}, {WholeHistory, DefaultWindow}})
    ->Iterations(AfterOthersIterations)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorvane
