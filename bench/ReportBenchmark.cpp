// The parents' progress report over a long history: a learner with 100,000
// recorded answers among 20 other learners, read as the report views read
// it (grouped averages per skill, and the skills offered per domain).
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "BenchStore.h"
#include "data/model/Domain.h"
#include "data/model/GameLog.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlaySkill.h"
#include "data/model/QuorvaneModel.h"
#include "data/model/RecordStatus.h"
#include "data/model/Skill.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/Student.h"
#include "data/model/StudentDomain.h"
#include "data/model/StudentSkillSummary.h"
#include "data/model/Topic.h"
#include "equations/StudentSkillSummaryReports.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/PersistentStore.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

constexpr int kDomains = 4;
constexpr int kSkills = 20;
constexpr int kSkillTypes = 60;
constexpr int kLearners = 21; // the reported learner (1) and 20 others
constexpr int kPlays = 5'000;
constexpr int kSkillTypesPerPlay = 2;
constexpr int kAnswerRows = 100'000;
constexpr int kAnswersPerPlaySkill = kAnswerRows / (kPlays * kSkillTypesPerPlay);

// The bench store with the report's history, its context registered as the
// one the record classes use.
class ReportStore : public BenchStore {
public:
    ReportStore()
    {
        ManagedObjectContext::setDefaultContext(context);
        fillHistory();
    }
    ~ReportStore() { ManagedObjectContext::setDefaultContext(nullptr); }

private:
    void fillHistory()
    {
        std::vector<std::shared_ptr<Domain>> domains;
        for (int id = 1; id <= kDomains; ++id) {
            auto domain = Domain::createManagedObjectInContext(context);
            domain->setEntityId(id);
            domains.push_back(domain);
        }
        std::vector<std::shared_ptr<Skill>> skills;
        for (int id = 1; id <= kSkills; ++id) {
            auto topic = Topic::createManagedObjectInContext(context);
            topic->setEntityId(id);
            topic->setDomain(domains[static_cast<std::size_t>(id % kDomains)]);
            auto skill = Skill::createManagedObjectInContext(context);
            skill->setEntityId(id);
            skill->setTopic(topic);
            skills.push_back(skill);
        }
        std::vector<std::shared_ptr<SkillType>> skillTypes;
        for (int id = 1; id <= kSkillTypes; ++id) {
            auto skillType = SkillTypeAddition::createManagedObjectInContext(context);
            skillType->setEntityId(id);
            skillType->setSequence(kSkillTypes - id);
            skillType->setSkill(skills[static_cast<std::size_t>(id % kSkills)]);
            skillTypes.push_back(skillType);
        }
        const char* statuses[] = {RecordStatus::COMPLETED, RecordStatus::IN_PROGRESS, RecordStatus::NOT_STARTED};
        int summaryId = 0;
        int switchId = 0;
        std::shared_ptr<Student> reported;
        for (int learner = 1; learner <= kLearners; ++learner) {
            auto student = Student::createManagedObjectInContext(context);
            student->setEntityId(learner);
            if (learner == 1) {
                reported = student;
            }
            for (const auto& skillType : skillTypes) {
                const int id = ++summaryId;
                auto summary = StudentSkillSummary::createManagedObjectInContext(context);
                summary->setEntityId(id);
                summary->setStudent(student);
                summary->setSkillType(skillType);
                // A quarter of the skills not started at all; the others mixed.
                const bool untouched = skillType->entityId().value_or(0) % kSkills % 4 == 0;
                summary->setStatus(std::string(untouched ? RecordStatus::NOT_STARTED : statuses[(id + learner) % 3]));
                summary->setAccuracy((id * 37) % 101);
                summary->setIsEnabled(id % 5 != 0);
            }
            for (const auto& domain : domains) {
                auto row = StudentDomain::createManagedObjectInContext(context);
                row->setEntityId(++switchId);
                row->setStudent(student);
                row->setDomain(domain);
                row->setIsEnabled(true);
            }
        }
        int playSkillId = 0;
        int logId = 0;
        for (int play = 1; play <= kPlays; ++play) {
            auto gamePlay = GamePlay::createManagedObjectInContext(context);
            gamePlay->setEntityId(play);
            gamePlay->setStudent(reported);
            gamePlay->setStatus(std::string(RecordStatus::PLAY_ENDED));
            for (int k = 0; k < kSkillTypesPerPlay; ++k) {
                auto playSkill = GamePlaySkill::createManagedObjectInContext(context);
                playSkill->setEntityId(++playSkillId);
                playSkill->setGamePlay(gamePlay);
                playSkill->setSkillType(skillTypes[static_cast<std::size_t>((play + k) % kSkillTypes)]);
                addAnswers(playSkill, kAnswersPerPlaySkill, logId);
            }
        }
        if (!context->save()) {
            std::abort();
        }
    }
};

// The report of the summary, detail and e-mailed views.
void BM_ProgressReportOfALongHistory(benchmark::State& state)
{
    spdlog::set_level(spdlog::level::warn);
    ReportStore bench;
    for (auto _ : state) {
        const auto reports = StudentSkillSummaryReports::computeProgressReportFor(1);
        if (reports.size() != static_cast<std::size_t>(kSkills)) {
            state.SkipWithError("a skill is missing from the report");
        }
        benchmark::DoNotOptimize(reports.data());
    }
}
BENCHMARK(BM_ProgressReportOfALongHistory)->Unit(benchmark::kMillisecond);

// The skill-filter and merged-name views: the switched-on and the testable
// skills of each of the learner's domains.
void BM_SkillsOfferedPerDomain(benchmark::State& state)
{
    spdlog::set_level(spdlog::level::warn);
    ReportStore bench;
    const auto rows = StudentDomain::fetchWithPredicate(
        key(StudentDomain::Relationships::student, Student::kEntityIdAttribute) == 1, 0);
    for (auto _ : state) {
        for (const auto& row : rows) {
            benchmark::DoNotOptimize(StudentSkillSummaryReports::enabledSkillsFor(*row).size());
            benchmark::DoNotOptimize(StudentSkillSummaryReports::testableSkillsFor(*row).size());
        }
    }
}
BENCHMARK(BM_SkillsOfferedPerDomain)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorvane
