// A learner's progress report, skill by skill, over a recorded history of
// skill summaries, and the skills a parent's domain views offer.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EquationStoreFixture.h"
#include "data/model/Domain.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/Student.h"
#include "data/model/StudentDomain.h"
#include "equations/StudentSkillSummaryReports.h"
#include "platform/store/KeyPath.h"

namespace quorvane {
namespace {

struct Line {
    int skillId;
    double averageAccuracy;
    std::optional<bool> isEnabled;
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& line)
{
    out << "{skill " << line.skillId << ", " << line.averageAccuracy << ", ";
    if (line.isEnabled) {
        out << (*line.isEnabled ? "on" : "off");
    } else {
        out << "unset";
    }
    return out << "}";
}

std::vector<Line> linesOf(const std::vector<SkillReport>& reports)
{
    std::vector<Line> lines;
    for (const auto& report : reports) {
        lines.push_back(
            {report.skill ? report.skill->entityId().value_or(0) : 0, report.averageAccuracy, report.isEnabled});
    }
    return lines;
}

std::vector<int> idsOf(const StudentSkillSummaryReports::Skills& skills)
{
    std::vector<int> ids;
    for (const auto& skill : skills) {
        ids.push_back(skill->entityId().value_or(0));
    }
    return ids;
}

// Learner 1's history in domain 1, over skills made in an order and with
// skill-type sequences that both disagree with the skills' entityIds:
//   skill 5: 51 IN_PROGRESS 70 on                       (sequence 1)
//   skill 2: 21 IN_PROGRESS 40 on, 22 COMPLETED 80 off
//   skill 4: 41 NOT_STARTED 0 off
//   skill 1: 11 COMPLETED 90 on, 12 NOT_STARTED 0 on
//   skill 3: 31 NOT_STARTED 0 on, 32 NOT_STARTED 10 on   (sequence 9)
// Domain 2: skill 6 (61 COMPLETED on), skill 7 (71 NOT_STARTED off).
// Domain 3: skill 8 (81 IN_PROGRESS off), skill 9 (91 NOT_STARTED off).
// Learner 2 has other values for some of the same skill types; learner 3
// has no summaries.
class StudentSkillSummaryReportsTest : public EquationStoreFixture {
protected:
    struct History {
        int skillTypeId;
        int sequence;
        const char* status;
        double accuracy;
        bool enabled;
    };

    void SetUp() override
    {
        EquationStoreFixture::SetUp();
        const std::shared_ptr<Domain> domains[] = {domain(1), domain(2), domain(3)};
        const auto skillIn = [&](int id, int domainIndex) {
            return skill(id, topic(id, domains[domainIndex], "ADD", "A"));
        };
        const struct {
            int skillId;
            int domainIndex;
            std::vector<History> history;
        } skills[] = {
            {5, 0, {{51, 1, RecordStatus::IN_PROGRESS, 70, true}}},
            {2, 0, {{21, 2, RecordStatus::IN_PROGRESS, 40, true}, {22, 3, RecordStatus::COMPLETED, 80, false}}},
            {4, 0, {{41, 4, RecordStatus::NOT_STARTED, 0, false}}},
            {1, 0, {{11, 5, RecordStatus::COMPLETED, 90, true}, {12, 6, RecordStatus::NOT_STARTED, 0, true}}},
            {3, 0, {{31, 7, RecordStatus::NOT_STARTED, 0, true}, {32, 9, RecordStatus::NOT_STARTED, 10, true}}},
            {6, 1, {{61, 10, RecordStatus::COMPLETED, 95, true}}},
            {7, 1, {{71, 11, RecordStatus::NOT_STARTED, 0, false}}},
            {8, 2, {{81, 12, RecordStatus::IN_PROGRESS, 30, false}}},
            {9, 2, {{91, 13, RecordStatus::NOT_STARTED, 0, false}}},
        };
        const auto maya = student(1);
        const auto other = student(2);
        student(3);
        for (const auto& made : skills) {
            const auto ofSkill = skillIn(made.skillId, made.domainIndex);
            for (const auto& row : made.history) {
                const auto type = skillType<SkillTypeAddition>(row.skillTypeId, ofSkill, row.sequence);
                summary(maya, type, row.status, row.enabled)->setAccuracy(row.accuracy);
                // Learner 2 has started everything, at 100, switched on.
                summary(other, type, RecordStatus::COMPLETED, true)->setAccuracy(100);
            }
        }
        for (const auto& forDomain : domains) {
            domainSwitch(maya, forDomain, true);
            domainSwitch(other, forDomain, true);
        }
        save();
    }

    std::shared_ptr<StudentDomain> domainRow(int studentId, int domainId)
    {
        return StudentDomain::fetchUniqueWithPredicate(
            key(StudentDomain::Relationships::student, Student::kEntityIdAttribute) == studentId
            && key(StudentDomain::Relationships::domain, Domain::kEntityIdAttribute) == domainId);
    }
};

TEST_F(StudentSkillSummaryReportsTest, StartedSkillsComeFirstWithTheirStartedAverage)
{
    const std::vector<Line> expected = {
        // Started: skill 1 averages its completed type only; skill 2 has one
        // type switched off (average switch 0.5), so it is off.
        {1, 90.0, true},
        {2, 60.0, false},
        {5, 70.0, true},
        {6, 95.0, true},
        {8, 30.0, false},
        // Not started: every remaining skill once.
        {3, 5.0, true},
        {4, 0.0, false},
        {7, 0.0, false},
        {9, 0.0, false},
    };
    EXPECT_EQ(linesOf(StudentSkillSummaryReports::computeProgressReportFor(1)), expected);
    EXPECT_TRUE(StudentSkillSummaryReports::computeProgressReportFor(3).empty());
    EXPECT_TRUE(StudentSkillSummaryReports::computeProgressReportFor(99).empty());
    EXPECT_FALSE(context->hasChanges()) << "reports write nothing";

    // Learner 2's summaries are all started: one group, all at 100.
    const auto other = linesOf(StudentSkillSummaryReports::computeProgressReportFor(2));
    ASSERT_EQ(other.size(), 9u);
    for (std::size_t i = 0; i < other.size(); ++i) {
        EXPECT_EQ(other[i], (Line{static_cast<int>(i) + 1, 100.0, true}));
    }
}

TEST_F(StudentSkillSummaryReportsTest, PartsOfTheReport)
{
    using Reports = StudentSkillSummaryReports;
    // The not-started report counts every not-started summary, skill 1's
    // included, and says nothing about switches.
    const std::vector<Line> notStarted = {
        {1, 0.0, std::nullopt}, {3, 5.0, std::nullopt}, {4, 0.0, std::nullopt},
        {7, 0.0, std::nullopt}, {9, 0.0, std::nullopt},
    };
    EXPECT_EQ(linesOf(Reports::computeNotStartedReportFor(1)), notStarted);

    // Leaving skills out, and the rows as the store groups them.
    const auto excluded = Reports::Skills{Skill::findByEntityId(1, context), Skill::findByEntityId(3, context)};
    EXPECT_EQ(linesOf(Reports::computeReportFor(1, {RecordStatus::NOT_STARTED}, excluded)),
              (std::vector<Line>{{4, 0.0, false}, {7, 0.0, false}, {9, 0.0, false}}));
    const auto rows = Reports::getReportDataFor(1, {RecordStatus::IN_PROGRESS}, {});
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : rows) {
        EXPECT_TRUE(row.at(Reports::kSkillKey).asObjectID());
        EXPECT_EQ(row.count(Reports::kAverageAccuracyKey), 1u);
        EXPECT_EQ(row.count(Reports::kAverageEnabledKey), 1u);
    }

    // A row without a skill is dropped.
    const std::vector<Reports::ReportRow> skillless = {
        Reports::ReportRow{{Reports::kAverageAccuracyKey, StoreValue(50.0)}}};
    EXPECT_TRUE(Reports::formatReportWithData(skillless).empty());
}

TEST_F(StudentSkillSummaryReportsTest, SkillsOfferedForADomain)
{
    const struct {
        int domainId;
        std::vector<int> testable;
        std::vector<int> enabled;
    } cases[] = {
        // Switched-on unfinished summaries; skill 3's two count once.
        {1, {1, 2, 3, 5}, {1, 2, 3, 5}},
        // Only completed ones are switched on: those.
        {2, {6}, {6}},
        // Everything switched off: all of the domain's skills.
        {3, {8, 9}, {}},
    };
    for (const auto& row : cases) {
        const auto forDomain = domainRow(1, row.domainId);
        ASSERT_TRUE(forDomain);
        EXPECT_EQ(idsOf(StudentSkillSummaryReports::testableSkillsFor(*forDomain)), row.testable)
            << "domain " << row.domainId;
        EXPECT_EQ(idsOf(StudentSkillSummaryReports::enabledSkillsFor(*forDomain)), row.enabled)
            << "domain " << row.domainId;
    }
    // A domain row that names no learner offers nothing.
    const auto orphan = StudentDomain::createManagedObjectInContext(context);
    orphan->setDomain(Domain::findByEntityId(1, context));
    EXPECT_TRUE(StudentSkillSummaryReports::testableSkillsFor(*orphan).empty());
}

} // namespace
} // namespace quorvane
