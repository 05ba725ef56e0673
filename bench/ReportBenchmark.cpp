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

#include "ReportHistoryStore.h"
#include "data/model/StudentDomain.h"
#include "equations/StudentSkillSummaryReports.h"
#include "platform/store/ManagedObjectContext.h"

namespace quorvane {
namespace {

using reportbench::kSkills;
using reportbench::ReportStore;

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
