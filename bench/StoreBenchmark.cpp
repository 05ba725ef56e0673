// The object store on the paths a play takes: recording one answer (insert
// a GameLog row and save) and counting answers over a long history.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "BenchStore.h"
#include "data/model/GameLog.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlaySkill.h"
#include "data/model/LearnerTally.h"
#include "data/model/QuorvaneModel.h"
#include "data/model/RecordStatus.h"
#include "data/model/SkillType.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/Student.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/PersistentStore.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/StoreFileCopy.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

constexpr int kAnswerRows = 100'000;
constexpr int kPlays = 1'000;
constexpr int kSkillTypesPerPlay = 5;
constexpr int kAnswersPerPlaySkill = kAnswerRows / (kPlays * kSkillTypesPerPlay);

// The bench store with a learner's long history.
class HistoryStore : public BenchStore {
public:
    // One learner, skill types and plays holding kAnswerRows answers.
    void fillHistory()
    {
        auto student = Student::createManagedObjectInContext(context);
        student->setEntityId(1);
        std::vector<std::shared_ptr<SkillTypeAddition>> skillTypes;
        for (int i = 1; i <= kSkillTypesPerPlay; ++i) {
            auto skillType = SkillTypeAddition::createManagedObjectInContext(context);
            skillType->setEntityId(i);
            skillTypes.push_back(skillType);
        }
        int skillId = 0;
        int logId = 0;
        for (int play = 1; play <= kPlays; ++play) {
            auto gamePlay = GamePlay::createManagedObjectInContext(context);
            gamePlay->setEntityId(play);
            gamePlay->setStudent(student);
            gamePlay->setStatus(RecordStatus::PLAY_ENDED);
            for (const auto& skillType : skillTypes) {
                auto playSkill = GamePlaySkill::createManagedObjectInContext(context);
                playSkill->setEntityId(++skillId);
                playSkill->setGamePlay(gamePlay);
                playSkill->setSkillType(skillType);
                addAnswers(playSkill, kAnswersPerPlaySkill, logId);
            }
        }
        if (!context->save()) {
            std::abort();
        }
    }
};

void BM_RecordOneAnswerAndSave(benchmark::State& state)
{
    spdlog::set_level(spdlog::level::warn);
    HistoryStore bench;
    auto playSkill = GamePlaySkill::createManagedObjectInContext(bench.context);
    playSkill->setEntityId(1);
    bench.context->save();
    int entityId = 0;
    for (auto _ : state) {
        auto log = GameLog::createManagedObjectInContext(bench.context);
        log->setEntityId(++entityId);
        log->setEquation("7 + 5");
        log->setDesiredAnswer("12");
        log->setResult(1);
        log->setIsSynced(false);
        log->setGamePlaySkill(playSkill);
        if (!bench.context->save()) {
            state.SkipWithError("save failed");
        }
    }
}
BENCHMARK(BM_RecordOneAnswerAndSave);

// Counts through the play's rows, as the end of a play does for its totals.
void BM_CountAnswersOfOnePlay(benchmark::State& state)
{
    spdlog::set_level(spdlog::level::warn);
    HistoryStore bench;
    bench.fillHistory();
    int play = 0;
    for (auto _ : state) {
        play = play % kPlays + 1;
        benchmark::DoNotOptimize(GameLog::fetchCountOfAnswersWithPredicate(key(GameLog::Relationships::gamePlaySkill,
                                                                               GamePlaySkill::Relationships::gamePlay,
                                                                               GamePlay::kEntityIdAttribute)
                                                                                   == play
                                                                               && key(GameLog::Attributes::result) == 1,
                                                                           bench.context));
    }
}
BENCHMARK(BM_CountAnswersOfOnePlay)->Unit(benchmark::kMicrosecond);

// "count:" over every one of the 100,000 answers.
void BM_CountAllAnswers(benchmark::State& state)
{
    spdlog::set_level(spdlog::level::warn);
    HistoryStore bench;
    bench.fillHistory();
    const Predicate wrong = key(GameLog::Attributes::result) == 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GameLog::fetchCountOfAnswersWithPredicate(wrong, bench.context));
    }
}
BENCHMARK(BM_CountAllAnswers)->Unit(benchmark::kMillisecond);

// The learner's recent answers of a skill type over ended plays, as the skill
// summary reads them.
void BM_CountAnswersOfASkillTypeOverTheHistory(benchmark::State& state)
{
    spdlog::set_level(spdlog::level::warn);
    HistoryStore bench;
    bench.fillHistory();
    const Predicate recent = key(GameLog::Relationships::gamePlaySkill, GamePlaySkill::Relationships::skillType,
                                 SkillType::kEntityIdAttribute)
            == 3
        && key(GameLog::Relationships::gamePlaySkill, GamePlaySkill::Relationships::gamePlay,
               GamePlay::Attributes::status)
            != RecordStatus::PLAY_ABORTED
        && key(GameLog::Relationships::gamePlaySkill, GamePlaySkill::Relationships::gamePlay,
               GamePlay::kEntityIdAttribute)
            <= kPlays
        && key(GameLog::Relationships::gamePlaySkill, GamePlaySkill::Relationships::gamePlay,
               GamePlay::Relationships::student, Student::kEntityIdAttribute)
            == 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GameLog::fetchCountOfAnswersWithPredicate(recent, bench.context));
    }
}
BENCHMARK(BM_CountAnswersOfASkillTypeOverTheHistory)->Unit(benchmark::kMillisecond);

// Opening the store as at start-up (journal mode, integrity check, schema
// check) with the long history in it.
void BM_OpenStoreWithTheHistory(benchmark::State& state)
{
    spdlog::set_level(spdlog::level::warn);
    HistoryStore bench;
    bench.fillHistory();
    const fs::path path = bench.store->location();
    for (auto _ : state) {
        auto store = PersistentStore::open(path, QuorvaneModel::model(), PersistentStore::JournalMode::Wal);
        if (!store) {
            state.SkipWithError("open failed");
        }
    }
}
BENCHMARK(BM_OpenStoreWithTheHistory)->Unit(benchmark::kMillisecond);

// What a start and a clean exit read to compare the store with its last
// good copy, both holding the long history: 0, the learners' answers
// counted in both (the exit's check before it looked at which answers);
// 1, which answers of the copy the store lacks, of one lineage (every
// start and exit now); 2, the same with one answer of the store changed,
// so each is compared by what it is; 3, the check that the copy is a store
// of ours, made first.
void BM_CompareStoreWithItsCopy(benchmark::State& state)
{
    spdlog::set_level(spdlog::level::warn);
    HistoryStore bench;
    bench.fillHistory();
    const fs::path copy = bench.store->location().string() + ".last-good";
    std::string error;
    if (!StoreFileCopy::write(bench.store->database(), copy, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (state.range(0) == 2 && !bench.store->database().execute("UPDATE GameLog SET equation = '8 + 5' WHERE pk = 7")) {
        state.SkipWithError("the answer was not changed");
        return;
    }
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0: {
            const auto now = LearnerTally::of(bench.store->database());
            const auto before = LearnerTally::ofFile(copy);
            benchmark::DoNotOptimize(now->lessThan(*before));
            break;
        }
        case 1:
        case 2:
            benchmark::DoNotOptimize(LearnerTally::missingFrom(bench.store->database(), copy, {}));
            break;
        default:
            benchmark::DoNotOptimize(
                PersistentStore::storeVersionAt(copy, [](int version) { return QuorvaneModel::model(version); }));
        }
    }
}
BENCHMARK(BM_CompareStoreWithItsCopy)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->ArgNames({"check"})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorvane
