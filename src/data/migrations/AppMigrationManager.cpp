/*
 * Runs the launch-time data upkeep and each release's one-time data step. migrate() first calls
 * ensureReferenceDataIsPopulated, which checks the reference tables and the learner tables derived
 * from them in the default context and refills, rebuilds or replaces the store. It then walks the
 * static step table in order and hands each step to a MigrationRunner keyed by the app's short
 * version, which schedules the work through the main-queue context's performBlock. runStep wraps
 * each step's member function in start and end log lines according to its Logging mode. The steps
 * keep no member state: they pass data to one another only through the store's rows and save after
 * their changes.
 */
#include "data/migrations/AppMigrationManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <spdlog/spdlog.h>

#include "configuration/AppConfiguration.h"
#include "data/accounts/DBManager.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/CoreDataStore.h"
#include "data/model/GameLog.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlaySkill.h"
#include "data/model/Grade.h"
#include "data/model/RecordStatus.h"
#include "data/model/Scene.h"
#include "data/model/SkillType.h"
#include "data/model/SkillTypeDivision.h"
#include "data/model/Student.h"
#include "data/model/StudentDomain.h"
#include "data/model/StudentResultType.h"
#include "data/model/StudentScene.h"
#include "data/model/StudentSkillSummary.h"
#include "data/reference/ReferenceDataPopulator.h"
#include "data/services/AnalyticsSink.h"
#include "data/services/SkillProgressRules.h"
#include "data/services/SkillSummaryBootstrapper.h"
#include "data/settings/Session.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/MigrationRunner.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/KeyPath.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/SortDescriptor.h"

namespace quorvane {

namespace {
using Context = AppMigrationManager::Context;

// The skills whose summaries the releases 2.53.1 and 2.53.11 added.
const std::vector<std::string> kNumberPropertySkillCodes = {"MULTI_100", "FACT_100", "PRIM_100"};
// Given to the rules' bootstraps by steps 2.53.11 and 2.53.15; the first list goes only to step
// 2.53.1-2.
const std::vector<std::string> kTensSkillCodes = {"ADD_100_10", "SUB_100_10"};

// Upper bound that updateAccuracyAndSpeed stores for a row's accuracy: a computed 137 is logged
// and stored as 100.
constexpr std::int32_t kMaxAccuracy = 100;

// A failed save is logged and not raised, so the calling step carries on with the rest of its
// work.
void save(const Context& context)
{
    std::string error;
    if (!context->save(&error)) {
        spdlog::error("A migration step could not save: {}", error);
    }
}

// Rows of the entity matching the predicate in the context; nullopt when the
// store could not count (which is not the same as no rows).
std::optional<std::size_t> countOf(const Context& context, const std::string& entityName,
                                   const std::optional<Predicate>& predicate = std::nullopt)
{
    // Without a context nothing can be counted, and the result is the same nullopt as a failed
    // count.
    if (!context) {
        return std::nullopt;
    }
    std::string error;
    const auto count = context->countForFetchRequest(FetchRequest{entityName, predicate, {}, 0}, &error);
    // The store's error text is logged, and the nullopt is passed on so callers can tell an
    // unknown count from zero.
    if (!count) {
        spdlog::error("{}", error);
    }
    return count;
}

std::vector<std::shared_ptr<Student>> allStudents(const Context& context)
{
    // Every learner whose entityId is greater than -1, unsorted, fetched in the given context.
    return Student::fetchWithPredicate(key(Student::kEntityIdAttribute) > -1, std::optional<SortDescriptor>(), context,
                                       0);
}

std::string startLine(const std::string& version)
{
    return "###Migrating to " + version + " version###";
}

std::string endLine(const std::string& version)
{
    return "###DONE... Migrating to " + version + " version###";
}

void logStart(const std::string& version)
{
    spdlog::info("{}", startLine(version));
}

void logEnd(const std::string& version)
{
    spdlog::info("{}", endLine(version));
}

// migrate() declares no step that needs the rules while none are installed;
// a direct call without them does nothing.
std::shared_ptr<SkillProgressRules> requireRules(const char* work)
{
    // Callers return at once on a null result and leave their step's data untouched.
    auto rules = SkillProgressRules::slot.get();
    if (!rules) {
        spdlog::error("No skill-progress rules are installed: {} skipped", work);
    }
    return rules;
}

std::optional<std::int32_t> idOf(const std::shared_ptr<GamePlay>& play)
{
    // A missing play, or a play without an id, gives nullopt, which isSamePlayAndSkillType treats
    // as no match.
    return play ? play->entityId() : std::nullopt;
}

std::optional<std::int32_t> idOf(const std::shared_ptr<SkillType>& skillType)
{
    return skillType ? skillType->entityId() : std::nullopt;
}

// Rows of one play and one skill type; rows missing either are never alike.
bool isSamePlayAndSkillType(const GamePlaySkill& a, const GamePlaySkill& b)
{
    const auto playA = idOf(a.gamePlay());
    const auto skillTypeA = idOf(a.skillType());
    // Both of a's ids must be present and equal to b's. Example: (play 7, type 3) matches (play 7,
    // type 3), while a row without a skill type matches nothing, not even an identical row.
    return playA && skillTypeA && playA == idOf(b.gamePlay()) && skillTypeA == idOf(b.skillType());
}
} // namespace

// One declared step: its version, whose work it runs and how it logs.
struct AppMigrationManager::Step {
    // StartAndEnd makes runStep log both lines; StartOnly makes it log only the start, so the work
    // writes its own end line; None logs neither line.
    enum class Logging { StartAndEnd, StartOnly, None };

    const char* version;
    // Member function that runStep calls on the shared instance.
    void (AppMigrationManager::*work)(const Context&);
    Logging logging;
    // When true and no rules are installed, migrate() stops at this step if it is due.
    bool needsSkillProgressRules;
};

const std::vector<AppMigrationManager::Step>& AppMigrationManager::steps()
{
    using Logging = Step::Logging;
    // Order matters: the runner is offered the steps in this order, and later steps read rows that
    // earlier ones add. For example, 2.53.15 fetches the grade skills from the folder that 2.53.11
    // added them from.
    static const std::vector<Step> declared = {
        {"2.32-3", &AppMigrationManager::migrateTo2_32_3, Logging::StartAndEnd, false},
        // Logs its end line only when it had something to remove.
        {"2.33", &AppMigrationManager::migrateTo2_33, Logging::StartOnly, false},
        {"2.50.2-1", &AppMigrationManager::migrateTo2_50_2_1, Logging::StartAndEnd, false},
        {"2.53.1-1", &AppMigrationManager::migrateTo2_53_1_1, Logging::StartAndEnd, false},
        {"2.53.1-2", &AppMigrationManager::migrateTo2_53_1_2, Logging::StartAndEnd, true},
        {"2.53.1-3", &AppMigrationManager::migrateTo2_53_1_3, Logging::StartAndEnd, false},
        {"2.53.11", &AppMigrationManager::migrateTo2_53_11, Logging::StartAndEnd, true},
        {"2.53.15", &AppMigrationManager::migrateTo2_53_15, Logging::StartAndEnd, true},
        {"2.53.17", &AppMigrationManager::migrateTo2_53_17, Logging::StartAndEnd, true},
        {"2.53.18", &AppMigrationManager::migrateTo2_53_18, Logging::StartAndEnd, true},
        {"5.2", &AppMigrationManager::migrateTo5_2, Logging::StartAndEnd, false},
        {"10.3", &AppMigrationManager::addExistingUserAndStudentInGlobalDB, Logging::None, false},
    };
    return declared;
}

AppMigrationManager& AppMigrationManager::defaultManager()
{
    // Function-local static: it is built on first use with thread-safe initialisation and lives
    // until the program exits.
    static AppMigrationManager instance;
    return instance;
}

void AppMigrationManager::migrateAtLaunch()
{
    defaultManager().migrate();
}

void AppMigrationManager::migrate()
{
    // Runs on every launch, outside the runner, so a table that was emptied at any time is found;
    // its return value is not used here.
    ensureReferenceDataIsPopulated();
    MigrationRunner runner(DeviceInfo::appInfo().shortVersion);
    // Called without a scheduler, unlike the steps below, and its only work is a log line.
    runner.migrateToVersion("2.29",
                            [] { spdlog::info("###I will Run only when the app migrates to 2.29 version###"); });

    const Context context = CoreDataStore::mainQueueContext();
    // Each step's work goes through the main-queue context's performBlock rather than running
    // inline in this loop.
    const auto schedule = [context](std::function<void()> job) { context->performBlock(std::move(job)); };
    // Read once, before the loop: rules installed later in this launch do not release a blocked
    // step.
    const bool haveRules = SkillProgressRules::slot.get() != nullptr;
    for (const Step& step : steps()) {
        // Later steps build on this one: all of them wait for a launch that
        // has the rules, rather than run out of order.
        if (step.needsSkillProgressRules && !haveRules && runner.isDue(step.version)) {
            spdlog::error("No skill-progress rules are installed: migration {} and later wait for the next launch",
                          step.version);
            return;
        }
        runner.migrateToVersion(
            step.version, [this, &step, context] { runStep(step, context); }, schedule);
    }
}

void AppMigrationManager::runStep(const Step& step, const Context& context)
{
    // With None neither line is logged; with StartOnly the end line is left to the work.
    if (step.logging != Step::Logging::None) {
        logStart(step.version);
    }
    (this->*step.work)(context);
    if (step.logging == Step::Logging::StartAndEnd) {
        logEnd(step.version);
    }
}

bool AppMigrationManager::ensureReferenceDataIsPopulated()
{
    // Uses the default context, not the main-queue context the steps get, and runs before any step
    // is queued.
    const Context context = CoreDataStore::defaultContext();
    // A count the store could not answer is no reason to throw anything
    // away: only a table known to be empty is acted on, and learners that
    // could not be counted are taken to be there.
    const auto isEmpty = [&](const std::string& entityName) { return countOf(context, entityName) == std::size_t{0}; };
    // value_or(1): a Student table that cannot be counted is taken as holding learners, so a
    // failed count never leads to the store being replaced.
    const bool learnersThere = countOf(context, Student::kEntityName).value_or(1) > 0;
    for (const auto& [entityName, label] :
         {std::pair{Scene::kEntityName, kSceneLabel}, std::pair{SkillType::kEntityName, kSkillLabel}}) {
        if (!isEmpty(entityName)) {
            continue;
        }
        if (!learnersThere) {
            // refreshIfRequired(0, ...) always refreshes and returns true; this is the only path
            // on which the method returns true.
            return refreshIfRequired(0, label);
        }
        // The learners' rows point at these by key: the seed's rows, which
        // the store was made from, bring them back.
        AnalyticsSink::current().logAnalyticsEventWithCategory(kRefreshCategory, kRefreshAction, label);
        const auto added = CoreDataStore::defaultStore().refillFromSeed(entityName);
        // When the refill reports no count, the log shows 0 rows.
        spdlog::warn("The table {} was empty while learners are there: {} rows refilled from the seed, every "
                     "learner and answer kept",
                     label, added.value_or(0));
    }
    // With no learners there is nothing to rebuild the learner tables from.
    if (!learnersThere) {
        return false;
    }
    // Example: with 3 learners and StudentScene empty, each learner's scene rows are made again,
    // then saved once.
    if (isEmpty(StudentScene::kEntityName)) {
        AnalyticsSink::current().logAnalyticsEventWithCategory(kRefreshCategory, kRefreshAction, kStudentSceneLabel);
        const auto students = allStudents(context);
        StudentScene::bootstrapForStudents(students, context);
        save(context);
        spdlog::warn("The table {} was empty: the story scenes of {} learners are made again from the first scene, "
                     "every learner and answer kept",
                     kStudentSceneLabel, students.size());
    }
    if (isEmpty(StudentSkillSummary::kEntityName)) {
        AnalyticsSink::current().logAnalyticsEventWithCategory(kRefreshCategory, kRefreshAction,
                                                               kStudentSkillSummaryLabel);
        rebuildSkillSummaries(context);
    }
    // Returns false even after a refill or a rebuild: only a store replacement counts as a
    // refresh.
    return false;
}

void AppMigrationManager::rebuildSkillSummaries(const Context& context)
{
    const auto bootstrapper = SkillSummaryBootstrapper::slot.get();
    // Without a bootstrapper the table stays empty, and the check, which runs on every launch,
    // finds it again next time.
    if (!bootstrapper) {
        spdlog::error("The table {} is empty and no summary maker is installed: it is made again at the next "
                      "launch; every learner and answer kept",
                      kStudentSkillSummaryLabel);
        return;
    }
    const auto students = allStudents(context);
    bootstrapper->bootstrapForStudents(students, context);
    // Saved before the measure pass, so the rebuilt summaries are kept even when the rules are
    // missing and that pass is skipped.
    save(context);
    // The measures come from the learners' plays, which are all still there.
    if (SkillProgressRules::slot.get()) {
        updateAccuracyAndSpeed(context, getValidGamePlaySkills());
        save(context);
    }
    spdlog::warn("The table {} was empty: the skill summaries of {} learners are made again from their plays, every "
                 "learner and answer kept",
                 kStudentSkillSummaryLabel, students.size());
}

bool AppMigrationManager::refreshIfRequired(std::size_t count, const std::string& label)
{
    // Any non-zero count leaves the store alone: a count of 4 returns false and sends no event.
    if (count != 0) {
        return false;
    }
    actualRefreshDBWithAction(kRefreshAction, label);
    return true;
}

void AppMigrationManager::actualRefreshDBWithAction(const std::string& action, const std::string& label)
{
    spdlog::warn("The table {} is empty: the store is replaced by the seed", label);
    AnalyticsSink::current().logAnalyticsEventWithCategory(kRefreshCategory, action, label);
    Session::getSharedInstance().terminateSession();
    CoreDataStore::defaultStore().refreshPersistenceStore(false, CoreDataStore::RefreshCause::MissingReferenceData);
    // The seed holds the current release's data: running older releases'
    // steps on it would import their files a second time.
    MigrationRunner(DeviceInfo::appInfo().shortVersion).treatAsFreshInstallation();
}

void AppMigrationManager::migrateTo2_32_3(const Context& context)
{
    auto& populator = ReferenceDataPopulator::defaultPopulator();
    std::vector<std::shared_ptr<Scene>> scenes;
    for (const MapScene& map : kMapScenes) {
        if (auto scene = populator.addScene(context, map.entityId, map.name, map.sequence, kMapSceneType, map.act,
                                            kMapSceneWorld)) {
            // Scenes the populator does not return are left out, so learners get rows only for the
            // scenes it returned.
            scenes.push_back(std::move(scene));
        }
    }
    // Each learner's rows are numbered after those made for the learners
    // before, which are not saved yet.
    for (const auto& student : allStudents(context)) {
        StudentScene::bootstrapScenesFor(student, scenes, context);
    }
    // One save covers every scene and every learner's rows.
    save(context);
}

void AppMigrationManager::migrateTo2_33(const Context& context)
{
    std::vector<std::string> names;
    for (const MapScene& map : kMapScenes) {
        names.emplace_back(map.name);
    }
    // Counts the Scene rows whose name is one of the six map scene names.
    const auto count = countOf(context, Scene::kEntityName, key(Scene::Attributes::name).in(names));
    // A failed count removes nothing, and exactly six rows means the scenes stay. Any other count,
    // such as 0 or 12, starts the removal below.
    if (!count || *count == kMapScenes.size()) {
        return;
    }
    for (const MapScene& map : kMapScenes) {
        // The learners' rows are deleted before the scenes they point at. Both are matched on the
        // scene's entityId and its name, so a scene with the same id but another name stays.
        for (const auto& row : StudentScene::fetchWithPredicate(
                 key(StudentScene::Relationships::scene, Scene::kEntityIdAttribute) == map.entityId
                     && key(StudentScene::Relationships::scene, Scene::Attributes::name) == map.name,
                 std::optional<SortDescriptor>(), context, 0)) {
            context->deleteObject(row);
        }
        for (const auto& scene : Scene::fetchWithPredicate(key(Scene::kEntityIdAttribute) == map.entityId
                                                               && key(Scene::Attributes::name) == map.name,
                                                           std::optional<SortDescriptor>(), context, 0)) {
            context->deleteObject(scene);
        }
    }
    save(context);
    // Logged here rather than by runStep (StartOnly), and only on the path that removed rows.
    logEnd("2.33");
}

void AppMigrationManager::migrateTo2_50_2_1(const Context& context)
{
    // All three attributes must match a single row. A row already at sequence 30 no longer
    // matches, and a store without it changes nothing.
    const auto skillType = SkillTypeDivision::fetchUniqueWithPredicate(
        key(SkillType::Attributes::sequence) == kMovedDivisionSequence
            && key(SkillTypeDivision::Attributes::correctDivisor) == kMovedDivisionCorrectDivisor
            && key(SkillType::Attributes::minNum1) == kMovedDivisionMinNum1,
        context);
    if (!skillType) {
        return;
    }
    // Logs 0 when the row has no entityId.
    spdlog::info("To Migrate Entity Id: {}", skillType->entityId().value_or(0));
    skillType->setSequence(kMovedDivisionNewSequence);
    save(context);
}

void AppMigrationManager::migrateTo2_53_1_1(const Context& context)
{
    auto& populator = ReferenceDataPopulator::defaultPopulator();
    populator.addDomainData(context, kFolder2_53_1);
    populator.addResultTypeData(context, kFolder2_53_1);
    populator.addResultSubTypeData(context, kFolder2_53_1);
    populator.updateTopicData(context);
    populator.addTopicData(context, kFolder2_53_1);
    populator.addIfNotExistsTopicResultSubTypeData(context, kFolder2_53_1);
    populator.addSkillData(context, kFolder2_53_1);
    populator.addSkillTypeMultipleData(context, kFolder2_53_1);
    populator.addSkillTypeFactorData(context, kFolder2_53_1);
    populator.addSkillTypePrimeData(context, kFolder2_53_1);
    populator.addSkillTypeParallelData(context, kFolder2_53_1);
    populator.updateGamePlay(context);
    // A single save covers every populator call above.
    save(context);
}

void AppMigrationManager::migrateTo2_53_1_2(const Context& context)
{
    const auto rules = requireRules("2.53.1-2");
    if (!rules) {
        return;
    }
    for (const auto& student : allStudents(context)) {
        // A learner without an entityId is bootstrapped under id 0.
        const std::int32_t studentId = student->entityId().value_or(0);
        StudentDomain::bootstrapForStudent(studentId);
        StudentResultType::bootstrapForStudent(studentId);
        rules->bootstrapForStudent(studentId, kNumberPropertySkillCodes, context);
        // The bootstraps number from the saved rows: save before the next.
        save(context);
    }
    save(context);
}

void AppMigrationManager::migrateTo2_53_1_3(const Context& context)
{
    auto& populator = ReferenceDataPopulator::defaultPopulator();
    populator.addGradeData(context, kFolder2_53_3);
    populator.addGradeSkill(context, kFolder2_53_3);
    save(context);
}

void AppMigrationManager::migrateTo2_53_11(const Context& context)
{
    const auto rules = requireRules("2.53.11");
    if (!rules) {
        return;
    }
    auto& populator = ReferenceDataPopulator::defaultPopulator();
    populator.updateTopicData(context, kFolder2_53_11Update);
    populator.addSkillData(context, kFolder2_53_11Add);
    populator.updateSkillTypeAddition(context, kFolder2_53_11Update);
    populator.updateSkillTypeSubtraction(context, kFolder2_53_11Update);
    populator.updateSkillTypeMultiplication(context, kFolder2_53_11Update);
    populator.updateSkillTypeDivision(context, kFolder2_53_11Update);
    populator.addSkillTypeAdditionWithMultipleOf(context, kFolder2_53_11Add);
    populator.addSkillTypeSubtractionByMultipleOf(context, kFolder2_53_11Add);
    populator.addSkillTypeParallelData(context, kFolder2_53_11Add);
    // The grade-to-skills map that addGradeSkill returns is reused for each learner to switch on
    // the skills of that learner's grade.
    const GradeVsSkills gradeVsSkills = populator.addGradeSkill(context, kFolder2_53_11Add);
    for (const auto& student : allStudents(context)) {
        const std::int32_t studentId = student->entityId().value_or(0);
        rules->bootstrapForStudent(studentId, kTensSkillCodes, context);
        rules->enableSkillsForStudentByGrade(studentId, gradeVsSkills, context);
        // Saved once per learner, as in step 2.53.1-2, before the next learner's bootstrap.
        save(context);
    }
    save(context);
}

void AppMigrationManager::migrateTo2_53_15(const Context& context)
{
    const auto rules = requireRules("2.53.15");
    if (!rules) {
        return;
    }
    const GradeVsSkills gradeVsSkills =
        ReferenceDataPopulator::defaultPopulator().fetchGradeSkill(context, kFolder2_53_11Add);
    for (const auto& student : allStudents(context)) {
        // Only the tens-skill summaries a learner lacks are made; an id of 0 stands in for a
        // missing entityId.
        rules->bootstrapForStudentIfNotExists(student->entityId().value_or(0), kTensSkillCodes, gradeVsSkills, context);
        save(context);
    }
    save(context);
}

void AppMigrationManager::migrateTo2_53_17(const Context& context)
{
    // Only the presence of the rules is checked here; updateAccuracyAndSpeed fetches them again.
    if (!requireRules("2.53.17")) {
        return;
    }
    // Sorted by play id, then by skill-type id, so the rows of one pair sit next to each other and
    // a single pass finds every duplicate.
    auto rows = getValidGamePlaySkills();
    std::shared_ptr<GamePlaySkill> kept;
    std::vector<std::shared_ptr<GamePlaySkill>> duplicates;
    for (const auto& row : rows) {
        // A row for a new pair becomes the kept row; rows lacking a play id or a skill-type id
        // never match, so each of them is kept.
        if (!kept || !isSamePlayAndSkillType(*kept, *row)) {
            kept = row;
            continue;
        }
        // Example: a kept row with 5 right and 2 wrong plus a duplicate with 3 right and 1 wrong
        // gives 8 right and 3 wrong; missing counts add as 0.
        kept->setCorrectAnswers(kept->correctAnswers().value_or(0) + row->correctAnswers().value_or(0));
        kept->setWrongAnswers(kept->wrongAnswers().value_or(0) + row->wrongAnswers().value_or(0));
        // The answers stay part of the play's history, now under the kept row.
        for (const auto& answer : GameLog::fetchWithPredicate(key(GameLog::Relationships::gamePlaySkill) == row,
                                                              std::optional<SortDescriptor>(), context, 0)) {
            answer->setGamePlaySkill(kept);
        }
        duplicates.push_back(row);
    }
    // Deletion waits until the pass is done. Each duplicate is also erased from rows, so measures
    // are recomputed only for the rows that remain.
    for (const auto& duplicate : duplicates) {
        context->deleteObject(duplicate);
        std::erase(rows, duplicate);
    }
    updateAccuracyAndSpeed(context, rows);
    save(context);
}

void AppMigrationManager::migrateTo2_53_18(const Context& context)
{
    // No rules check of its own: without rules, updateAccuracyAndSpeed logs and returns, and
    // nothing but the save runs.
    updateAccuracyAndSpeed(context, getValidGamePlaySkills());
    save(context);
}

void AppMigrationManager::migrateTo5_2(const Context& context)
{
    // Reads the 5.2 folder and adds only the topic result subtypes not already present.
    ReferenceDataPopulator::defaultPopulator().addIfNotExistsTopicResultSubTypeData(context, kFolder5_2);
    save(context);
}

void AppMigrationManager::addExistingUserAndStudentInGlobalDB([[maybe_unused]] const Context& context)
{
    // Outside the try, so the parent account is made even when reading the shared list fails.
    DBManager::getSharedInstance().createParentIfNoneExists();
    auto& shared = configuration::AppConfiguration::getInstance();
    const auto handOver = [&](const Student& student) {
        const auto grade = student.grade();
        const auto gradeCode = grade ? grade->code() : std::nullopt;
        // A learner without a grade is handed kUnknown as the code and 0 as the id; a grade
        // without an entityId also gives 0.
        const std::int32_t gradeId = grade ? grade->entityId().value_or(0) : 0;
        shared.addOrUpdateStudent(student.firstname().value_or(kUnknown), gradeCode.value_or(kUnknown), gradeId);
    };
    // An unreadable shared list must not stop the launch; the learners
    // reach it again when they are next created or changed.
    try {
        Session& session = Session::getSharedInstance();
        if (const auto subscriptions = session.getEmailSubscriptions();
            subscriptions && subscriptions->hasSubscriptions()) {
            // Only the first subscribed address is handed over.
            shared.setUserEmail(subscriptions->getFirst()->email);
        }
        StudentFacade& facade = StudentFacade::getSharedInstance();
        for (const auto& student : facade.fetchAllStudents()) {
            handOver(*student);
        }
        // The shared list marks the learner handed over last as the active one.
        if (const auto login = session.getLoggedInStudentLogin()) {
            // A login with no matching learner hands nothing over again.
            if (const auto student = facade.fetchStudentByLogin(*login)) {
                handOver(*student);
            }
        }
    } catch (const json::exception& error) {
        // Only the error's position is logged, and the step still ends normally.
        spdlog::error("The shared configuration could not be read (at {}): learners not handed over", error.position);
    }
}

std::vector<std::shared_ptr<GamePlaySkill>> AppMigrationManager::getValidGamePlaySkills()
{
    // Rows of aborted plays are left out. The fetch uses the default context whatever context the
    // caller later gives updateAccuracyAndSpeed.
    return GamePlaySkill::fetchWithPredicate(
        key(GamePlaySkill::Relationships::gamePlay, GamePlay::Attributes::status) != RecordStatus::PLAY_ABORTED,
        {SortDescriptor(key(GamePlaySkill::Relationships::gamePlay, GamePlay::kEntityIdAttribute)),
         SortDescriptor(key(GamePlaySkill::Relationships::skillType, SkillType::kEntityIdAttribute))},
        CoreDataStore::defaultContext(), 0);
}

void AppMigrationManager::updateAccuracyAndSpeed(const Context& context,
                                                 const std::vector<std::shared_ptr<GamePlaySkill>>& rows)
{
    const auto rules = requireRules("recomputing play measures");
    if (!rules) {
        return;
    }
    for (const auto& row : rows) {
        const double computed = rules->computeAccuracy(*row);
        // A NaN or infinite accuracy becomes 0, and finite values are cut toward zero: 87.9 gives
        // 87.
        const auto accuracy = std::isfinite(computed) ? static_cast<std::int64_t>(computed) : 0;
        const auto skillTypeId = idOf(row->skillType());
        // Values above the cap are logged with the row's skill-type id (0 when unknown) before
        // clamping.
        if (accuracy > kMaxAccuracy) {
            spdlog::warn("######################Alert Alert Alert############# {} for skill: {}", accuracy,
                         skillTypeId.value_or(0));
        }
        row->setAccuracy(static_cast<double>(std::min<std::int64_t>(accuracy, kMaxAccuracy)));
        row->setSpeed(rules->computeSpeed(*row));
        const auto play = row->gamePlay();
        const auto student = play ? play->student() : nullptr;
        const auto studentId = student ? student->entityId() : std::nullopt;
        std::shared_ptr<StudentSkillSummary> summary;
        // The summary is looked up only when both the learner's id and the skill type's id are
        // known; otherwise the rules get a null summary.
        if (studentId && skillTypeId) {
            summary = StudentSkillSummary::fetchUniqueWithPredicate(
                key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == *studentId
                    && key(StudentSkillSummary::Relationships::skillType, SkillType::kEntityIdAttribute)
                        == *skillTypeId,
                context);
        }
        rules->computeStudentSkillSummaryAccuracy(context, row, summary);
    }
}

} // namespace quorvane
