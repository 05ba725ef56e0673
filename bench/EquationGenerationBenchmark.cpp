// Filling one board of 36 equations for a learner, store queries included:
// the skill-type choice, the prompt, the last play's answers, the parallel
// search and every equation, over the curriculum the game ships. Learners:
// a new one of grade 1, one of grade 4 half-way through its skill types,
// and the latter again with 500 ended plays of history; and, for scale, the
// generators alone.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "BenchFolder.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/CoreDataStore.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlayEquation.h"
#include "data/model/RecordStatus.h"
#include "data/model/SkillType.h"
#include "data/model/Student.h"
#include "data/model/StudentSkillSummary.h"
#include "data/reference/SeedStoreBuilder.h"
#include "data/util/QuorvaneRandom.h"
#include "equations/StudentSkillSummaries.h"
#include "equations/generators/EqualityAdditionEquationGenerator.h"
#include "equations/generators/EquationGeneratorResponse.h"
#include "equations/generators/EquationGenerators.h"
#include "platform/foundation/FileLocations.h"
#include "platform/store/KeyPath.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/SortDescriptor.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// 500 history plays of 36 equations each make 18,000 equation rows; skill types with a sequence
// below 300 count as finished.
constexpr int BoardEquations = 36;
constexpr int HistoryPlays = 500;
constexpr int HalfWaySequence = 300;

// The authored bundle: $QUORVANE_BUNDLE, or the build's bundle beside the
// bench folder.
fs::path sourceBundle()
{
    // The first candidate holding Assets/json/referenceData wins, tried in this order: the
    // environment variable, then the default bundle root, then the bundle two folders above it. If
    // none has it, the program ends.
    std::vector<fs::path> candidates;
    if (const char* given = std::getenv("QUORVANE_BUNDLE")) {
        candidates.emplace_back(given);
    }
    const fs::path besideExecutable = FileLocations::defaultBundleRoot();
    candidates.push_back(besideExecutable);
    candidates.push_back(besideExecutable.parent_path().parent_path() / "bundle");
    for (const auto& candidate : candidates) {
        if (fs::is_directory(candidate / "Assets" / "json" / "referenceData")) {
            return candidate;
        }
    }
    spdlog::critical("No bundle with the curriculum found; set QUORVANE_BUNDLE");
    std::abort();
}

// The game's store over the shipped curriculum, in a temporary folder, with
// the benchmark's learners.
class GenerationWorld {
public:
    // This function-local static is built on the first call from any benchmark and lives until
    // process exit, when its folder is removed.
    static GenerationWorld& shared()
    {
        static GenerationWorld world;
        return world;
    }

    std::int32_t newLearner = 0;
    std::int32_t halfWayLearner = 0;
    std::int32_t learnerWithHistory = 0;

private:
    // Removed at exit, when the shared world goes.
    BenchFolder bench;

    // The order matters: documents are pointed at the temporary folder, a seed store is built from
    // the source curriculum into the temporary bundle, and only then is the bundle root switched
    // and the store bootstrapped, so the store rests on that seed.
    GenerationWorld()
    {
        spdlog::set_level(spdlog::level::warn);
        const fs::path& folder = bench.path();
        FileLocations::setDocumentsDirectory(folder / "documents");
        FileLocations::ensureDirectory(folder / "documents");
        const fs::path bundle = folder / "bundle";
        FileLocations::ensureDirectory(bundle / "Assets" / "db");
        std::vector<std::string> problems;
        // On failure, every problem found is logged before the program ends.
        if (!SeedStoreBuilder::build(sourceBundle(), bundle / "Assets" / "db" / "quorvane-model.sqlite", &problems)) {
            for (const auto& problem : problems) {
                spdlog::critical("{}", problem);
            }
            std::abort();
        }
        FileLocations::setBundleRoot(bundle);
        CoreDataStore::defaultStore().bootstrapPersistantStoreIfRequired(false);
        context = CoreDataStore::mainQueueContext();
        SkillSummaryBootstrapper::slot.install(StudentSkillSummaries::getSharedInstance());
        // The game's random source is given a fixed seed before any learner or board is made.
        QuorvaneRandom::getSharedInstance().seed(2024);

        auto& learners = StudentFacade::getSharedInstance();
        // One learner of grade 1 and two of grade 4. An id missing from a created learner becomes
        // 0.
        newLearner = learners.createParentAndStudentIfRequired("Nia", 1)->entityId().value_or(0);
        halfWayLearner = learners.createParentAndStudentIfRequired("Omar", 4)->entityId().value_or(0);
        learnerWithHistory = learners.createParentAndStudentIfRequired("Pia", 4)->entityId().value_or(0);
        // Both grade-4 learners get their early skill types finished, but only the last one also
        // gets history.
        for (const auto id : {halfWayLearner, learnerWithHistory}) {
            finishEarlySkillTypes(id);
        }
        addHistory(learnerWithHistory);
    }

    // Marks each of the student's skill summaries whose skill type has a sequence below 300 as
    // completed, with one save at the end.
    void finishEarlySkillTypes(std::int32_t studentId)
    {
        for (const auto& summary : StudentSkillSummary::fetchWithPredicate(
                 key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == studentId
                     && key(StudentSkillSummary::Relationships::skillType, SkillType::Attributes::sequence)
                         < HalfWaySequence,
                 std::vector<SortDescriptor>(), context, 0)) {
            summary->setStatus(std::string(RecordStatus::COMPLETED));
        }
        context->save();
    }

    // Ids continue from the next free ones. Each play's answers cycle through 10 to 49: play 0
    // gives "10", play 39 gives "49", and play 40 gives "10" again. All rows are saved once.
    void addHistory(std::int32_t studentId)
    {
        const auto student = Student::findByEntityId(studentId, context);
        int equationId = GamePlayEquation::nextEntityIdInManagedObjectContext(context);
        int playId = GamePlay::nextEntityIdInManagedObjectContext(context);
        for (int play = 0; play < HistoryPlays; ++play) {
            auto gamePlay = GamePlay::createManagedObjectInContext(context);
            gamePlay->setEntityId(playId++);
            gamePlay->setStudent(student);
            gamePlay->setStatus(std::string(RecordStatus::PLAY_ENDED));
            for (int i = 0; i < BoardEquations; ++i) {
                auto equation = GamePlayEquation::createManagedObjectInContext(context);
                equation->setEntityId(equationId++);
                equation->setGamePlay(gamePlay);
                equation->setDesiredAnswer(std::to_string(10 + play % 40));
            }
        }
        context->save();
    }

    std::shared_ptr<ManagedObjectContext> context;
};

// Each timed iteration asks the registry for a 36-equation board. A response of any other size
// marks the run with an error.
void generateBoards(benchmark::State& state, std::int32_t studentId)
{
    auto& registry = EquationGenerators::getSharedInstance();
    for (auto _ : state) {
        const auto response = registry.generateFor(studentId, BoardEquations);
        if (response->equations().size() != static_cast<std::size_t>(BoardEquations)) {
            state.SkipWithError("short board");
        }
        benchmark::DoNotOptimize(response);
    }
}

void BM_BoardForANewLearner(benchmark::State& state)
{
    // Reaching the shared world here, before the timed loop, keeps its one-time store set-up out
    // of the timings.
    generateBoards(state, GenerationWorld::shared().newLearner);
}
BENCHMARK(BM_BoardForANewLearner)->Unit(benchmark::kMicrosecond);

void BM_BoardForALearnerHalfWay(benchmark::State& state)
{
    generateBoards(state, GenerationWorld::shared().halfWayLearner);
}
BENCHMARK(BM_BoardForALearnerHalfWay)->Unit(benchmark::kMicrosecond);

void BM_BoardForALearnerWithHistory(benchmark::State& state)
{
    generateBoards(state, GenerationWorld::shared().learnerWithHistory);
}
BENCHMARK(BM_BoardForALearnerWithHistory)->Unit(benchmark::kMicrosecond);

// The generators alone, without the store: one addition skill type's 36
// equations for the answer 47.
void BM_BoardOfOneSkillTypeWithoutTheStore(benchmark::State& state)
{
    // Only the generator is timed: addition, with right and wrong answers both between 20 and 99,
    // and 40 percent correct answers a play.
    spdlog::set_level(spdlog::level::warn);
    EqualityAdditionEquationGenerator generator;
    SkillTypeValues values;
    values.kind = SkillTypeKind::Addition;
    values.minAnswer = 20;
    values.maxAnswer = 99;
    values.minNum1 = 1;
    values.minWrongAnswer = 20;
    values.maxWrongAnswer = 99;
    values.percentageCorrectAnswerPerPlay = 40;
    for (auto _ : state) {
        benchmark::DoNotOptimize(generator.generateEquationsFrom(values, {}, nullptr, {47}, {47}, BoardEquations));
    }
}
BENCHMARK(BM_BoardOfOneSkillTypeWithoutTheStore)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quorvane
