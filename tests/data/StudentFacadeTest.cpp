// Learner accounts: creating a learner with every row in one save, finding
// it again whatever the letter case, announcing it and sharing it with
// sibling apps; deleting a learner with everything that depends on it.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "configuration/AppConfiguration.h"
#include "data/accounts/DBManager.h"
#include "data/accounts/StudentFacade.h"
#include "data/accounts/StudentInformationDelegate.h"
#include "data/model/Domain.h"
#include "data/model/GameLog.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlayEquation.h"
#include "data/model/GamePlaySkill.h"
#include "data/model/Grade.h"
#include "data/model/RecordStatus.h"
#include "data/model/ResultType.h"
#include "data/model/Scene.h"
#include "data/model/SkillType.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/Student.h"
#include "data/model/StudentDomain.h"
#include "data/model/StudentLevel.h"
#include "data/model/StudentResultType.h"
#include "data/model/StudentScene.h"
#include "data/model/StudentSkillSummary.h"
#include "data/model/User.h"
#include "data/model/UserEmailLog.h"
#include "data/names/EventNames.h"
#include "data/services/SkillSummaryBootstrapper.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/store/KeyPath.h"
#include "platform/store/SortDescriptor.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

// Stands in for the skill-progress folder: one plain summary per skill type.
class SummaryPerSkillType : public SkillSummaryBootstrapper {
public:
    // Records the skill codes it was handed, then adds one NOT_STARTED summary per seeded skill
    // type; with types 101 and 102 a new learner gets two summaries. It calls no save, so the
    // summaries go out with whatever save the caller makes on `context`.
    void bootstrapForStudent(std::int32_t studentId, const std::vector<std::string>& skillCodes,
                             const std::shared_ptr<ManagedObjectContext>& context) override
    {
        // The creation test expects exactly one call, with an empty list of codes.
        calls.push_back(skillCodes);
        // The first free id is read once and counted up locally, so summaries made in this loop
        // get distinct ids, e.g. 1 and 2.
        std::int32_t next = StudentSkillSummary::nextEntityIdInManagedObjectContext(context);
        for (const auto& skillType : SkillType::fetchWithPredicate(
                 std::nullopt, SortDescriptor(key(SkillType::kEntityIdAttribute)), context, 0)) {
            auto summary = StudentSkillSummary::createManagedObjectInContext(context);
            summary->setEntityId(next++);
            // The learner is looked up through the caller's context, so the learner that context
            // is creating is found.
            summary->setStudent(Student::findByEntityId(studentId, context));
            summary->setSkillType(skillType);
            summary->setStatus(RecordStatus::NOT_STARTED);
        }
    }
    std::vector<std::vector<std::string>> calls;
};

class RecordingDelegate : public StudentInformationDelegate {
public:
    void studentInformationAvailable(const std::shared_ptr<Student>& student, bool isNewStudent) override
    {
        answers.push_back({student, isNewStudent});
    }
    // Filled in callback order; tests read the learner and its isNewStudent flag by position.
    std::vector<std::pair<std::shared_ptr<Student>, bool>> answers;
};

// The seed gives each learner three scenes, two grades (G1, G2), two domains, two skill types and
// the result types CMP and EQ. The store is started before the bootstrapper, delegate and observer
// are attached, because `context` comes from that start.
class StudentFacadeTest : public StoreTestFixture {
protected:
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        buildSeed([](const auto& context) {
            // Scenes stored out of story order; rows follow the story.
            const std::vector<std::pair<const char*, int>> scenes = {{"end", 30}, {"intro", 10}, {"board", 20}};
            // Entity ids follow this vector, not the story: scenes 1, 2, 3 have sequences 30, 10,
            // 20.
            for (std::size_t i = 0; i < scenes.size(); ++i) {
                auto scene = Scene::createManagedObjectInContext(context);
                scene->setEntityId(static_cast<std::int32_t>(i + 1));
                scene->setName(scenes[i].first);
                scene->setSequence(scenes[i].second);
            }
            // Grade ids 1 and 2 are the only ones a learner's grade id can name; 7, used for Theo,
            // names none.
            for (int i = 1; i <= 2; ++i) {
                auto grade = Grade::createManagedObjectInContext(context);
                grade->setEntityId(i);
                grade->setCode("G" + std::to_string(i));
                auto domain = Domain::createManagedObjectInContext(context);
                domain->setEntityId(i);
                auto skillType = SkillTypeAddition::createManagedObjectInContext(context);
                skillType->setEntityId(100 + i);
            }
            // CMP gets id 1 and EQ id 2; a new learner's CMP row is expected to be disabled and
            // its EQ row enabled.
            for (const auto& [id, code] : std::vector<std::pair<int, const char*>>{{1, "CMP"}, {2, "EQ"}}) {
                auto resultType = ResultType::createManagedObjectInContext(context);
                resultType->setEntityId(id);
                resultType->setCode(code);
            }
        });
        context = startStore();
        // The slot outlives the fixture, so TearDown installs nullptr again before the next test.
        SkillSummaryBootstrapper::slot.install(bootstrapper);
        facade().setDelegate(delegate);
        // Every raised event's object is kept in `posted`, so tests can count the announcements
        // and compare their fields.
        events = NotificationCenter::defaultCenter().addObserver(
            kRaiseEventNotification, [this](const Notification& note) { posted.push_back(*note.object); });
    }

    void TearDown() override
    {
        // The facade is a shared instance, so its delegate and the bootstrapper slot are cleared
        // before the base fixture tears the store down.
        SkillSummaryBootstrapper::slot.install(nullptr);
        facade().setDelegate(nullptr);
        StoreTestFixture::TearDown();
    }

    static StudentFacade& facade() { return StudentFacade::getSharedInstance(); }

    // The rows whose learner, reached through `toLearnerId`, is the one with that id.
    template <class T>
    static std::size_t rowsOf(std::int32_t studentId, const KeyPath& toLearnerId)
    {
        // Builds the predicate by comparing the key path to the id, and counts the matching rows.
        return T::countOfEntities(toLearnerId == studentId);
    }
    template <class T>
    static std::size_t rowsOf(std::int32_t studentId)
    {
        // Only for types that point straight at the learner; GameLog, GamePlaySkill and
        // GamePlayEquation pass longer paths that go through the play.
        return rowsOf<T>(studentId, key(T::Relationships::student, Student::kEntityIdAttribute));
    }

    // A finished play of the learner with one skill, one equation and one answer.
    void addPlay(const std::shared_ptr<Student>& student, std::int32_t id)
    {
        // One play, skill, equation and answer, all under the same id and saved at once. A failed
        // ASSERT here only leaves this helper, not the test.
        auto play = GamePlay::createManagedObjectInContext(context);
        play->setEntityId(id);
        play->setStudent(student);
        auto skill = GamePlaySkill::createManagedObjectInContext(context);
        skill->setEntityId(id);
        skill->setGamePlay(play);
        auto equation = GamePlayEquation::createManagedObjectInContext(context);
        equation->setEntityId(id);
        equation->setGamePlay(play);
        auto log = GameLog::createManagedObjectInContext(context);
        log->setEntityId(id);
        log->setGamePlaySkill(skill);
        ASSERT_TRUE(context->save());
    }

    std::shared_ptr<ManagedObjectContext> context;
    std::shared_ptr<SummaryPerSkillType> bootstrapper = std::make_shared<SummaryPerSkillType>();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    NotificationCenter::ObserverToken events = 0;
    std::vector<NotificationObject> posted;
};

TEST_F(StudentFacadeTest, CreatingALearnerSavesEveryRowTogetherAndSharesIt)
{
    // Grade id 2 names G2; the login is lowercased while both names keep "Maya" as given.
    facade().fetchStudentInformation("Maya", 2);

    ASSERT_EQ(delegate->answers.size(), 1u);
    const auto maya = delegate->answers[0].first;
    ASSERT_TRUE(maya);
    EXPECT_TRUE(delegate->answers[0].second);
    EXPECT_EQ(maya->entityId(), 1);
    EXPECT_EQ(maya->login(), "maya");
    EXPECT_EQ(maya->firstname(), "Maya");
    EXPECT_EQ(maya->lastname(), "Maya");
    EXPECT_EQ(maya->totalCandies(), 0);
    EXPECT_EQ(maya->grade()->code(), "G2");
    // The learner's coach is the parent account that was just created, id 1.
    EXPECT_EQ(maya->primaryCoach()->entityId(), 1);
    // One call with no codes, read by this test as "every skill type".
    EXPECT_EQ(bootstrapper->calls, std::vector<std::vector<std::string>>{{}}) << "every skill type";
    EXPECT_FALSE(context->hasChanges()) << "all of it saved";

    // Everything survives a restart: it was saved, not merely inserted.
    context = restartStore();
    // Sorted by the rows' own ids, they must come out intro, board, end: scene order by sequence
    // 10, 20, 30, not by scene ids 2, 3, 1.
    const auto rows =
        StudentScene::fetchWithPredicate(key(StudentScene::Relationships::student, Student::kEntityIdAttribute) == 1,
                                         SortDescriptor(key(StudentScene::kEntityIdAttribute)), context, 0);
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::string> story = {"intro", "board", "end"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->scene()->name(), story[i]);
        EXPECT_EQ(rows[i]->status(), RecordStatus::NOT_STARTED);
        EXPECT_EQ(rows[i]->attempts(), 0);
    }
    const auto level = StudentLevel::getLevelFor(1);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->currentLevel(), 1);
    EXPECT_EQ(level->pointsInCurrentLevel(), 0);
    EXPECT_EQ(level->totalPoints(), 0);
    // One row per seeded domain, each enabled.
    const auto domains = StudentDomain::findByStudentId(1);
    ASSERT_EQ(domains.size(), 2u);
    EXPECT_TRUE(domains[0]->isEnabled().value_or(false) && domains[1]->isEnabled().value_or(false));
    const auto types = StudentResultType::findByStudentId(1);
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0]->isEnabled(), false) << "CMP";
    EXPECT_EQ(types[1]->isEnabled(), true) << "EQ";
    // Two summaries, one per skill type, as the installed bootstrapper made them.
    EXPECT_EQ(rowsOf<StudentSkillSummary>(1), 2u);

    ASSERT_EQ(posted.size(), 1u);
    // The announcement carries the lowercased login and the grade code.
    EXPECT_EQ(posted[0], (NotificationObject{{"EventName", "StudentCreated"}, {"Login", "maya"}, {"Grade", "G2"}}));
    // The shared list keeps the name as typed and the numeric grade id.
    const auto shared = configuration::AppConfiguration::getInstance().getStudents();
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].name, "Maya");
    EXPECT_EQ(shared[0].grade, "G2");
    EXPECT_EQ(shared[0].grade_id, 2);
}

TEST_F(StudentFacadeTest, ALearnerIsFoundWhateverTheLetterCase)
{
    facade().fetchStudentInformation("Maya", 1);
    // "MAYA" matches the existing learner, so the second answer names id 1 with isNewStudent
    // false.
    facade().fetchStudentInformation("MAYA", 2);
    facade().fetchStudentInformation("Theo", 7);

    ASSERT_EQ(delegate->answers.size(), 3u);
    EXPECT_EQ(delegate->answers[1].first->entityId(), 1);
    EXPECT_FALSE(delegate->answers[1].second);
    EXPECT_EQ(facade().count(), 2u);
    // Two learners, one User row: the parent is made once and shared.
    EXPECT_EQ(User::countOfEntities(), 1u) << "one parent for all learners";
    EXPECT_EQ(facade().fetchStudentByLogin("mAyA")->entityId(), 1);
    EXPECT_EQ(facade().fetchAllStudents().size(), 2u);

    // A grade id that names no grade: created without one, "Unknown" told.
    const auto theo = delegate->answers[2].first;
    ASSERT_TRUE(theo);
    EXPECT_EQ(theo->grade(), nullptr);
    EXPECT_EQ(theo->entityId(), 2);
    // Only Maya's and Theo's creations posted events; the second lookup of Maya posted none.
    ASSERT_EQ(posted.size(), 2u) << "only creations are announced";
    EXPECT_EQ(posted[1].at("Grade"), "Unknown");
    const auto shared = configuration::AppConfiguration::getInstance().getStudents();
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[1].grade, "Unknown");
}

TEST_F(StudentFacadeTest, WithoutTheSummaryBootstrapNoLearnerIsMadeOrShared)
{
    // A learner without skill summaries would make the next start throw the
    // whole store away.
    SkillSummaryBootstrapper::slot.install(nullptr);
    // Without a bootstrapper the delegate still gets an answer, with no learner and isNewStudent
    // true.
    facade().fetchStudentInformation("Maya", 1);
    ASSERT_EQ(delegate->answers.size(), 1u);
    EXPECT_EQ(delegate->answers[0].first, nullptr);
    EXPECT_TRUE(delegate->answers[0].second);
    EXPECT_EQ(facade().count(), 0u);
    EXPECT_EQ(StudentScene::countOfEntities(), 0u);
    // Nothing was left pending: the partly built learner was not kept in the context.
    EXPECT_FALSE(context->hasChanges());
    ASSERT_EQ(posted.size(), 1u);
    // An event is still posted, with "Unknown" standing in for the login.
    EXPECT_EQ(posted[0].at("Login"), "Unknown");
    EXPECT_TRUE(configuration::AppConfiguration::getInstance().getStudents().empty());
}

TEST_F(StudentFacadeTest, DeletingALearnerRemovesEveryDependentRowAndKeepsTheParent)
{
    // Both learners are given grade 1 and share the one parent.
    const auto maya = facade().createParentAndStudentIfRequired("Maya", 1);
    const auto theo = facade().createParentAndStudentIfRequired("Theo", 1);
    ASSERT_TRUE(maya && theo);
    addPlay(maya, 1);
    addPlay(maya, 2);
    addPlay(theo, 3);
    auto mail = UserEmailLog::createManagedObjectInContext(context);
    mail->setEntityId(1);
    // The mail row hangs off the parent, so it must outlive the deletion of a learner.
    mail->setUser(DBManager::getSharedInstance().fetchParentNoDB());
    ASSERT_TRUE(context->save());

    // A login that matches no learner deletes nothing.
    facade().deleteStudentWithLogin("nobody");
    EXPECT_EQ(facade().count(), 2u);

    // The shared learner list names learners as typed.
    facade().deleteStudentWithLogin("Maya");
    // The deletion is saved, not merely staged in the context.
    EXPECT_FALSE(context->hasChanges());
    context = restartStore();
    EXPECT_EQ(facade().fetchStudentByLogin("maya"), nullptr);
    // Answers reach the learner only through skill, play and student, three hops away.
    EXPECT_EQ(rowsOf<GameLog>(1,
                              key(GameLog::Relationships::gamePlaySkill, GamePlaySkill::Relationships::gamePlay,
                                  GamePlay::Relationships::student, Student::kEntityIdAttribute)),
              0u);
    EXPECT_EQ(rowsOf<GamePlaySkill>(1,
                                    key(GamePlaySkill::Relationships::gamePlay, GamePlay::Relationships::student,
                                        Student::kEntityIdAttribute)),
              0u);
    EXPECT_EQ(rowsOf<GamePlayEquation>(1,
                                       key(GamePlayEquation::Relationships::gamePlay, GamePlay::Relationships::student,
                                           Student::kEntityIdAttribute)),
              0u);
    EXPECT_EQ(rowsOf<GamePlay>(1), 0u);
    EXPECT_EQ(rowsOf<StudentScene>(1), 0u);
    EXPECT_EQ(rowsOf<StudentDomain>(1), 0u);
    EXPECT_EQ(rowsOf<StudentLevel>(1), 0u);
    EXPECT_EQ(rowsOf<StudentResultType>(1), 0u);
    EXPECT_EQ(rowsOf<StudentSkillSummary>(1), 0u);
    // Of the three answers, only Theo's (play 3) remains.
    EXPECT_EQ(GameLog::countOfEntities(), 1u) << "Theo's history stays";
    EXPECT_EQ(rowsOf<StudentScene>(2), 3u);
    EXPECT_EQ(User::countOfEntities(), 1u);
    EXPECT_EQ(UserEmailLog::countOfEntities(), 1u);

    // The freed id is taken again by the next learner.
    EXPECT_EQ(facade().createParentAndStudentIfRequired("Zoe", 2)->entityId(), 3);
}

TEST_F(StudentFacadeTest, TheParentAccountIsMadeOnceWithGeneratedCredentials)
{
    DBManager& manager = DBManager::getSharedInstance();
    // No parent exists before one is asked for.
    EXPECT_EQ(manager.fetchParentNoDB(), nullptr);
    const auto parent = manager.createParentIfNoneExists();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->entityId(), 1);
    const std::string uuid = parent->email().value_or("");
    // The email is a 36-character generated value, and the same value is used as both names.
    EXPECT_EQ(uuid.size(), 36u);
    EXPECT_EQ(parent->firstname(), uuid);
    EXPECT_EQ(parent->lastname(), uuid);
    EXPECT_EQ(parent->password().value_or("").size(), 8u);
    EXPECT_EQ(parent->isSynced(), false);
    // A second call returns the existing parent instead of making another.
    EXPECT_EQ(manager.createParentIfNoneExists()->entityId(), 1);
    // Looking up an address that no account was given still yields the parent, id 1.
    EXPECT_EQ(manager.findUserByEmail("someone@example.org")->entityId(), 1);

    // The login date has to survive a restart, and so does its reset.
    manager.updateLastLoginDate();
    context = restartStore();
    EXPECT_TRUE(manager.fetchParentNoDB()->lastLogin());
    manager.resetLastLoginDate();
    context = restartStore();
    EXPECT_FALSE(manager.fetchParentNoDB()->lastLogin());
}

} // namespace
} // namespace quorvane
