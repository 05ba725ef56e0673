// A learner's skill summaries: one per skill type, numbered in skill-type
// order and switched on by the learner's grade or by a parent's switch; and
// learner creation over the real seed with the summaries installed as the
// game installs them.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EquationStoreFixture.h"
#include "data/accounts/StudentBatch.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/Domain.h"
#include "data/model/Grade.h"
#include "data/model/RecordStatus.h"
#include "data/model/ResultType.h"
#include "data/model/Scene.h"
#include "data/model/Skill.h"
#include "data/model/SkillType.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/SkillTypeMultiplication.h"
#include "data/model/SkillTypeSubtraction.h"
#include "data/model/Student.h"
#include "data/model/StudentDomain.h"
#include "data/model/StudentLevel.h"
#include "data/model/StudentResultType.h"
#include "data/model/StudentScene.h"
#include "data/model/StudentSkillSummary.h"
#include "data/reference/SeedStoreBuilder.h"
#include "data/services/SkillSummaryBootstrapper.h"
#include "equations/GradeFacade.h"
#include "equations/StudentSkillSummaries.h"
#include "platform/store/KeyPath.h"
#include "platform/store/SortDescriptor.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

// Runs over a small seed built per test, or over the shipped seed in the two creation tests.
// context is set only once a test has built and started a store.
class StudentSkillSummariesTest : public StoreTestFixture {
protected:
    void TearDown() override
    {
        // The creation tests install the shared StudentSkillSummaries in a global slot. Clearing
        // it before the base teardown keeps it out of later tests.
        SkillSummaryBootstrapper::slot.install(nullptr);
        StoreTestFixture::TearDown();
    }

    // Skills ADD (id 1) and SUB (id 2); grade 1 teaches ADD, grade 2 nothing.
    // Skill types are stored in descending id order to show the sort.
    void buildCurriculum()
    {
        // The lambda writes the seed through the context it is given, and the store that
        // startStore opens afterwards sees it.
        buildSeed([](const auto& context) {
            std::shared_ptr<Skill> skills[2];
            for (int i = 0; i < 2; ++i) {
                skills[i] = Skill::createManagedObjectInContext(context);
                skills[i]->setEntityId(i + 1);
                skills[i]->setCode(i == 0 ? "ADD" : "SUB");
            }
            // Stored in descending order: 13 (subtraction, SUB) first, then 12 and 11 (addition,
            // ADD). Any ascending order in the results must therefore come from a sort.
            for (int id : {13, 12, 11}) {
                std::shared_ptr<SkillType> skillType;
                if (id == 13) {
                    skillType = SkillTypeSubtraction::createManagedObjectInContext(context);
                } else {
                    skillType = SkillTypeAddition::createManagedObjectInContext(context);
                }
                skillType->setEntityId(id);
                skillType->setSkill(skills[id == 13 ? 1 : 0]);
            }
            for (int id : {1, 2}) {
                auto grade = Grade::createManagedObjectInContext(context);
                grade->setEntityId(id);
                if (id == 1) {
                    grade->addSkillsObject(skills[0]);
                }
            }
            // Learner 1 is in grade 1, learner 2 has no grade, and learner 3 is in grade 2, which
            // teaches nothing.
            std::optional<int> grades[] = {1, std::nullopt, 2};
            for (int i = 0; i < 3; ++i) {
                auto student = Student::createManagedObjectInContext(context);
                student->setEntityId(i + 1);
                if (grades[i]) {
                    student->setGrade(Grade::findByEntityId(*grades[i], context));
                }
            }
        });
        // Every later query and bootstrap in the test runs in this context.
        context = startStore();
    }

    // (skill type id, enabled) of the learner's summaries, by summary id.
    std::vector<std::pair<int, bool>> summariesOf(int studentId)
    {
        std::vector<std::pair<int, bool>> result;
        // Filters through the student key path and sorts by summary id, so the pairs follow the
        // numbering order.
        for (const auto& summary : StudentSkillSummary::fetchWithPredicate(
                 key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == studentId,
                 SortDescriptor(key(StudentSkillSummary::kEntityIdAttribute)), context, 0)) {
            // Every summary read here must be fresh: not started, accuracy 0 and no correct
            // answers.
            EXPECT_EQ(summary->status(), RecordStatus::NOT_STARTED);
            EXPECT_EQ(summary->accuracy(), 0.0);
            EXPECT_EQ(summary->correctAnswers(), 0);
            // Missing ids and flags read as 0 and false.
            result.push_back({summary->skillType()->entityId().value_or(0), summary->isEnabled().value_or(false)});
        }
        return result;
    }

    std::shared_ptr<ManagedObjectContext> context;
};

TEST_F(StudentSkillSummariesTest, SummariesAreSwitchedOnByTheLearnersGrade)
{
    buildCurriculum();
    auto& summaries = *StudentSkillSummaries::getSharedInstance();
    // An empty skill-code list covers all three skill types.
    summaries.bootstrapForStudent(1, {}, context);
    // Grade 1 teaches ADD, so 11 and 12 are on and SUB's 13 is off.
    const std::vector<std::pair<int, bool>> gradeOne = {{11, true}, {12, true}, {13, false}};
    EXPECT_EQ(summariesOf(1), gradeOne);
    // Consecutive ids from the next free one, in skill-type order.
    const auto first = StudentSkillSummary::fetchWithPredicate(
        std::nullopt, SortDescriptor(key(StudentSkillSummary::kEntityIdAttribute)), context, 0);
    // Asserted before indexing, so first[2] never reads past the end.
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0]->entityId(), 1);
    EXPECT_EQ(first[2]->entityId(), 3);
    // Saved here, so learners 2 and 3 are numbered after rows 1 to 3.
    ASSERT_TRUE(context->save());

    // No grade, or a grade that teaches nothing: everything on.
    summaries.bootstrapForStudent(2, {}, context);
    summaries.bootstrapForStudent(3, {}, context);
    const std::vector<std::pair<int, bool>> allOn = {{11, true}, {12, true}, {13, true}};
    EXPECT_EQ(summariesOf(2), allOn);
    EXPECT_EQ(summariesOf(3), allOn);
    EXPECT_TRUE(context->hasChanges()) << "the caller saves";
}

TEST_F(StudentSkillSummariesTest, SkillCodesLimitTheSkillTypesCovered)
{
    buildCurriculum();
    // SUB matches 13 and NONE matches nothing. Grade 1 does not teach SUB, so the single summary
    // is off.
    StudentSkillSummaries::getSharedInstance()->bootstrapForStudent(1, {"SUB", "NONE"}, context);
    EXPECT_EQ(summariesOf(1), (std::vector<std::pair<int, bool>>{{13, false}}));
    // An empty code list yields an empty predicate.
    EXPECT_FALSE(StudentSkillSummaries::buildBootstrapStudentPredicate({}));
    // A null student reads as enabled, returned as 1.
    EXPECT_EQ(StudentSkillSummaries::isSkillEnabledForStudent(nullptr, *SkillType::findByEntityId(13)), 1);
}

TEST_F(StudentSkillSummariesTest, AnUnknownLearnerGetsNoSummaries)
{
    buildCurriculum();
    auto& summaries = *StudentSkillSummaries::getSharedInstance();
    // Unknown learner 99: neither call makes a row or leaves a change in the context.
    summaries.bootstrapForStudent(99, {}, context);
    summaries.bootstrapForStudentIfNotExists(99, {"ADD"}, {}, context);
    EXPECT_EQ(StudentSkillSummary::countOfEntities(), 0u);
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(StudentSkillSummariesTest, GradesSwitchTheirSkillsOnAndNeverOff)
{
    buildCurriculum();
    // Grade 1 gets the code G1, which the grade maps below are keyed by, and it is saved before
    // bootstrapping.
    Grade::findByEntityId(1, context)->setCode("G1");
    ASSERT_TRUE(context->save());
    auto& summaries = *StudentSkillSummaries::getSharedInstance();
    const auto add = Skill::findByEntityId(1, context);
    const auto sub = Skill::findByEntityId(2, context);
    summaries.bootstrapForStudent(1, {}, context);
    summaries.bootstrapForStudent(2, {}, context);
    // Both learners are bootstrapped without a save in between: learner 1 holds summaries 1 to 3
    // and learner 2 starts at 4.
    EXPECT_EQ(StudentSkillSummary::findByEntityId(4, context)->student()->entityId(), 2)
        << "numbered after the first learner's unsaved summaries";
    // Summary 1 is learner 1's summary of skill type 11.
    StudentSkillSummary::findByEntityId(1, context)->setIsEnabled(false); // a parent's switch

    // Learner 1 is in G1: the map's SUB is switched on; 11, switched off by a
    // parent and not in the map, stays off. No grade, or a grade the map does
    // not list, changes nothing.
    summaries.enableSkillsForStudentByGrade(1, {{"G1", {sub}}, {"G2", {add}}}, context);
    summaries.enableSkillsForStudentByGrade(1, {{"G2", {add}}}, context);
    const std::vector<std::pair<int, bool>> learner1 = {{11, false}, {12, true}, {13, true}};
    EXPECT_EQ(summariesOf(1), learner1);

    // With a summary of the listed skill types already there, nothing at all.
    summaries.bootstrapForStudentIfNotExists(1, {"ADD"}, {{"G1", {add}}}, context);
    EXPECT_EQ(summariesOf(1), learner1);
    // Codes that match no skill type: no rows, but still switched on by grade.
    summaries.bootstrapForStudentIfNotExists(1, {"NONE"}, {{"G1", {add}}}, context);
    const std::vector<std::pair<int, bool>> allOn = {{11, true}, {12, true}, {13, true}};
    // Here the G1 entry for add turns 11 back on, over the parent's earlier switch.
    EXPECT_EQ(summariesOf(1), allOn);
    // Learner 3 has none of SUB's: they are made.
    summaries.bootstrapForStudentIfNotExists(3, {"SUB"}, {}, context);
    // Grade 2 teaches nothing and no map is given, so learner 3's new summary of 13 is on.
    EXPECT_EQ(summariesOf(3), (std::vector<std::pair<int, bool>>{{13, true}}));

    ASSERT_TRUE(context->save());
    // Looked up by code after the save. G9 matches no grade and gives an empty result.
    EXPECT_EQ(GradeFacade::getSharedInstance().fetchGradeInformationFor("G1")->entityId(), 1);
    EXPECT_FALSE(GradeFacade::getSharedInstance().fetchGradeInformationFor("G9"));
}

TEST_F(StudentSkillSummariesTest, ALearnerOfTheShippedCurriculumGetsTheGradesSkills)
{
    std::vector<std::string> problems;
    // Builds the shipped seed from the test bundle. problems collects the builder's complaints,
    // which are not checked here.
    ASSERT_TRUE(SeedStoreBuilder::build(QUORVANE_TEST_BUNDLE, seedPath(), &problems));
    context = startStore();
    // With the bootstrapper installed, creating a learner through StudentFacade also makes their
    // summaries.
    SkillSummaryBootstrapper::slot.install(StudentSkillSummaries::getSharedInstance());

    const auto maya = StudentFacade::getSharedInstance().createParentAndStudentIfRequired("Maya", 1);
    ASSERT_TRUE(maya);
    std::set<std::int32_t> taught;
    for (const auto& skill : maya->grade()->skills()) {
        taught.insert(skill->entityId().value_or(0));
    }
    const auto summaries = StudentSkillSummary::fetchWithPredicate(
        key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == maya->entityId(), 0);
    // There is one summary per skill type in the store.
    EXPECT_EQ(summaries.size(), SkillType::countOfEntities());
    std::size_t enabled = 0;
    for (const auto& summary : summaries) {
        const auto skillId = summary->skillType()->skill()->entityId().value_or(0);
        // A summary is on exactly when its skill is among the grade's skills.
        EXPECT_EQ(summary->isEnabled(), taught.count(skillId) == 1) << skillId;
        enabled += summary->isEnabled().value_or(false) ? 1 : 0;
    }
    // Requiring some on and some off rules out a result of all on or all off.
    EXPECT_GT(enabled, 0u);
    EXPECT_LT(enabled, summaries.size());
}

// A batch of learners (the shared list's import) gets exactly the rows that
// creating each learner alone gives, numbered without clashes.
TEST_F(StudentSkillSummariesTest, ABatchOfLearnersGetsTheRowsOfLearnersMadeOneByOne)
{
    std::vector<std::string> problems;
    ASSERT_TRUE(SeedStoreBuilder::build(QUORVANE_TEST_BUNDLE, seedPath(), &problems));
    context = startStore();
    SkillSummaryBootstrapper::slot.install(StudentSkillSummaries::getSharedInstance());
    const auto grades = Grade::findAll();
    // At least two grades, so the batch spans more than one grade.
    ASSERT_GE(grades.size(), 2u);

    std::vector<std::shared_ptr<Student>> alone;
    for (std::size_t i = 0; i < grades.size(); ++i) {
        // One learner per grade is created one at a time through the facade, the route the batch
        // must match.
        alone.push_back(StudentFacade::getSharedInstance().createParentAndStudentIfRequired(
            "Alone " + std::to_string(i), grades[i]->entityId().value_or(0)));
        ASSERT_TRUE(alone.back());
    }
    // The batch adds one learner per grade into this context and saves once.
    StudentBatch batch(context);
    std::vector<std::pair<std::shared_ptr<Student>, std::shared_ptr<Student>>> pairs;
    for (std::size_t i = 0; i < grades.size(); ++i) {
        pairs.emplace_back(alone[i], batch.add("In Batch " + std::to_string(i), grades[i]));
    }
    ASSERT_TRUE(batch.save());

    // What a learner's rows say, without their own numbers.
    const auto rowsOf = [](const std::shared_ptr<Student>& student) {
        const auto ofStudent =
            key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == student->entityId();
        std::multiset<std::string> rows;
        for (const auto& summary : StudentSkillSummary::fetchWithPredicate(ofStudent, 0)) {
            rows.insert("summary " + std::to_string(summary->skillType()->entityId().value_or(0)) + " "
                        + std::to_string(summary->isEnabled().value_or(false)) + " " + summary->status().value_or(""));
        }
        for (const auto& scene : StudentScene::fetchWithPredicate(ofStudent, 0)) {
            rows.insert("scene " + std::to_string(scene->scene()->entityId().value_or(0)) + " "
                        + scene->status().value_or(""));
        }
        for (const auto& level : StudentLevel::fetchWithPredicate(ofStudent, 0)) {
            rows.insert("level " + std::to_string(level->currentLevel().value_or(0)));
        }
        for (const auto& domain : StudentDomain::fetchWithPredicate(ofStudent, 0)) {
            rows.insert("domain " + std::to_string(domain->domain()->entityId().value_or(0)) + " "
                        + std::to_string(domain->isEnabled().value_or(false)));
        }
        for (const auto& type : StudentResultType::fetchWithPredicate(ofStudent, 0)) {
            rows.insert("result type " + type->resultType()->code().value_or("") + " "
                        + std::to_string(type->isEnabled().value_or(false)));
        }
        return rows;
    };
    for (const auto& [alone, inBatch] : pairs) {
        // SCOPED_TRACE tags any failure with the batch learner's first name.
        SCOPED_TRACE(*inBatch->firstname());
        EXPECT_EQ(rowsOf(inBatch), rowsOf(alone));
        EXPECT_EQ(inBatch->primaryCoach(), alone->primaryCoach()) << "one parent account";
    }
    std::set<std::int32_t> summaryIds;
    for (const auto& summary : StudentSkillSummary::findAll()) {
        // insert(...).second is false for an id already seen, checked across every learner made by
        // either route.
        EXPECT_TRUE(summaryIds.insert(summary->entityId().value_or(0)).second) << "numbers never clash";
    }
}

// Skills 1 and 2 of domains 1 and 2 with two skill types each, skill 3 of
// domain 3 with one; learners 1 and 2 with every summary and domain off.
class SkillSwitchTest : public EquationStoreFixture {
protected:
    // Skill type ids are the skill id times 10, plus 1 for addition and 2 for multiplication,
    // giving 11, 12, 21, 22 and 31. Each skill type's sequence equals its skill id.
    void SetUp() override
    {
        EquationStoreFixture::SetUp();
        for (int id : {1, 2, 3}) {
            const auto inDomain = domain(id);
            const auto ofSkill = skill(id, topic(id, inDomain, "ADD", "A"));
            skillType<SkillTypeAddition>(id * 10 + 1, ofSkill, id);
            if (id < 3) {
                skillType<SkillTypeMultiplication>(id * 10 + 2, ofSkill, id);
            }
        }
        for (int learner : {1, 2}) {
            const auto of = student(learner);
            // Each learner's summaries are made in skill-type id order, all switched off.
            for (const auto& forSkillType : SkillType::fetchWithPredicate(
                     std::nullopt, SortDescriptor(key(SkillType::kEntityIdAttribute)), context, 0)) {
                summary(of, forSkillType, RecordStatus::NOT_STARTED, false);
            }
            for (int id : {1, 2, 3}) {
                domainSwitch(of, Domain::findByEntityId(id, context), false);
            }
        }
        save();
    }

    // The skill types of the learner's switched-on summaries.
    std::set<int> enabledSkillTypes(int studentId)
    {
        std::set<int> ids;
        for (const auto& row : StudentSkillSummary::fetchWithPredicate(
                 key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == studentId
                     && key(StudentSkillSummary::Attributes::isEnabled) == true,
                 0)) {
            // A skill type without an id reads as 0.
            ids.insert(row->skillType()->entityId().value_or(0));
        }
        return ids;
    }
    std::set<int> enabledDomains(int studentId)
    {
        std::set<int> ids;
        for (const auto& row : StudentDomain::fetchWithPredicate(
                 key(StudentDomain::Relationships::student, Student::kEntityIdAttribute) == studentId
                     && key(StudentDomain::Attributes::isEnabled) == true,
                 0)) {
            ids.insert(row->domain()->entityId().value_or(0));
        }
        return ids;
    }
};

TEST_F(SkillSwitchTest, SwitchingSkillsOnTakesTheirDomainsAlongAndOffLeavesThem)
{
    // updateIsEnabledFor only queues a job; runDueJobs runs it.
    StudentSkillSummaries::updateIsEnabledFor(1, {1, 2}, true);
    EXPECT_TRUE(enabledSkillTypes(1).empty()) << "queued, not yet run";
    runDueJobs();
    // Switching on skills 1 and 2 turns on both skill types of each and their domains 1 and 2.
    EXPECT_EQ(enabledSkillTypes(1), (std::set<int>{11, 12, 21, 22}));
    EXPECT_EQ(enabledDomains(1), (std::set<int>{1, 2}));
    EXPECT_TRUE(enabledSkillTypes(2).empty()) << "another learner's summaries";
    EXPECT_TRUE(enabledDomains(2).empty());
    // The job saves its own changes.
    EXPECT_FALSE(context->hasChanges()) << "saved";

    StudentSkillSummaries::updateIsEnabledFor(1, {2}, false);
    runDueJobs();
    // Skill 2's skill types go off while domain 2 stays on.
    EXPECT_EQ(enabledSkillTypes(1), (std::set<int>{11, 12}));
    EXPECT_EQ(enabledDomains(1), (std::set<int>{1, 2}));
    EXPECT_FALSE(context->hasChanges());

    // No skills, or an unknown learner or skill: nothing changes.
    StudentSkillSummaries::updateIsEnabledFor(1, {}, true);
    // An empty skill list queues no job at all, so runDueJobs reports 0.
    EXPECT_EQ(runDueJobs(), 0u);
    StudentSkillSummaries::updateIsEnabledFor(9, {3}, true);
    StudentSkillSummaries::updateIsEnabledFor(1, {99}, true);
    runDueJobs();
    EXPECT_EQ(enabledSkillTypes(1), (std::set<int>{11, 12}));
    EXPECT_EQ(enabledDomains(1), (std::set<int>{1, 2}));
}

TEST_F(SkillSwitchTest, DomainsFollowUnsavedSummariesAndNeverSwitchOff)
{
    // A summary not yet saved (of skill type 31, domain 3) counts; summary 1
    // is learner 1's of skill type 11 (domain 1); no summaries, no change.
    const auto fresh = summary(Student::findByEntityId(2, context), SkillType::findByEntityId(31, context));
    // Takes summary ids; the fresh summary switches on domain 3 for learner 2.
    StudentSkillSummaries::enableDomainsFor(2, {*fresh->entityId()}, context);
    StudentSkillSummaries::enableDomainsFor(1, {1}, context);
    StudentSkillSummaries::enableDomainsFor(1, {}, context);
    EXPECT_EQ(enabledDomains(2), (std::set<int>{3}));
    EXPECT_EQ(enabledDomains(1), (std::set<int>{1}));
}

TEST_F(SkillSwitchTest, CompletionAndAccuracyOfASummary)
{
    // 3 right of 4 gives 75.0. 1 of 3 and 2 of 3 round to two decimals, 33.33 and 66.67, and
    // EXPECT_DOUBLE_EQ needs exactly those values. A missing wrong count reads as 0, so 4 right
    // gives 100.0.
    const struct {
        const char* status;
        std::optional<int> correct;
        std::optional<int> wrong;
        bool completed;
        double accuracy;
    } cases[] = {
        {RecordStatus::COMPLETED, 3, 1, true, 75.0},
        {RecordStatus::IN_PROGRESS, 1, 2, false, 33.33},
        {RecordStatus::NOT_STARTED, 2, 1, false, 66.67},
        {RecordStatus::COMPLETED, 0, 0, true, 0.0}, // no answers: 0, never NaN
        {nullptr, std::nullopt, std::nullopt, false, 0.0},
        {RecordStatus::IN_PROGRESS, 4, std::nullopt, false, 100.0},
    };
    // Each case is a fresh summary in the fixture context. Only COMPLETED counts as completed,
    // whatever the answer counts.
    for (const auto& row : cases) {
        auto made = StudentSkillSummary::createManagedObjectInContext(context);
        // A null status becomes an empty optional rather than a string.
        made->setStatus(row.status ? std::optional<std::string>(row.status) : std::nullopt);
        made->setCorrectAnswers(row.correct);
        made->setWrongAnswers(row.wrong);
        EXPECT_EQ(StudentSkillSummaries::isCompleted(*made), row.completed) << (row.status ? row.status : "none");
        EXPECT_DOUBLE_EQ(StudentSkillSummaries::computeAccuracy(*made), row.accuracy)
            << row.correct.value_or(-1) << " " << row.wrong.value_or(-1);
    }
}

} // namespace
} // namespace quorvane
