/*
 * Builds the game's object model for each supported version, keeps each built model for the rest
 * of the process, and defines the schema steps from version 5 up to the current one. model()
 * checks the version range, then builds through buildModel, which asks every entity class to
 * describe itself for that version and checks the whole set. migrator() joins the step functions
 * into one StoreMigrator, and the version 7 step fetches its own target model through model().
 * createEmptyStore() turns a model into a new store file through StoreSchema.
 */
#include "data/model/QuorvaneModel.h"

#include <map>
#include <mutex>

#include <spdlog/spdlog.h>

#include "data/migrations/GanePlayEquationUpdateIsCorrectPolicy.h"
#include "data/migrations/LearnerAnswerOrderMigration.h"
#include "data/model/Activity.h"
#include "data/model/Domain.h"
#include "data/model/GameLog.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlayEquation.h"
#include "data/model/GamePlaySkill.h"
#include "data/model/Grade.h"
#include "data/model/ReferenceData.h"
#include "data/model/ResultSubType.h"
#include "data/model/ResultType.h"
#include "data/model/Scene.h"
#include "data/model/Skill.h"
#include "data/model/SkillType.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/SkillTypeAdditionWithMultipleOf.h"
#include "data/model/SkillTypeDivision.h"
#include "data/model/SkillTypeFactor.h"
#include "data/model/SkillTypeMultiple.h"
#include "data/model/SkillTypeMultiplication.h"
#include "data/model/SkillTypePrime.h"
#include "data/model/SkillTypeSubtraction.h"
#include "data/model/SkillTypeSubtractionByMultipleOf.h"
#include "data/model/Student.h"
#include "data/model/StudentDomain.h"
#include "data/model/StudentLevel.h"
#include "data/model/StudentResultType.h"
#include "data/model/StudentScene.h"
#include "data/model/StudentSkillSummary.h"
#include "data/model/Topic.h"
#include "data/model/TopicResultSubType.h"
#include "data/model/User.h"
#include "data/model/UserEmailLog.h"
#include "platform/store/ManagedObjectModel.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/StoreMigrator.h"
#include "platform/store/StoreSchema.h"

namespace quorvane {

namespace {
// Each describe() gets the version so an entity can vary by version; when finalize reports an
// inconsistency the error is logged and null is returned instead of the model, so callers must
// test the result.
std::shared_ptr<const ManagedObjectModel> buildModel(int version)
{
    auto model = std::make_shared<ManagedObjectModel>(version);
    for (EntityDescription entity : {Student::describe(version),
                                     User::describe(version),
                                     Grade::describe(version),
                                     Domain::describe(version),
                                     ResultType::describe(version),
                                     ResultSubType::describe(version),
                                     Topic::describe(version),
                                     Skill::describe(version),
                                     SkillType::describe(version),
                                     SkillTypeAddition::describe(version),
                                     SkillTypeSubtraction::describe(version),
                                     SkillTypeMultiplication::describe(version),
                                     SkillTypeDivision::describe(version),
                                     SkillTypeAdditionWithMultipleOf::describe(version),
                                     SkillTypeSubtractionByMultipleOf::describe(version),
                                     SkillTypeFactor::describe(version),
                                     SkillTypeMultiple::describe(version),
                                     SkillTypePrime::describe(version),
                                     TopicResultSubType::describe(version),
                                     Scene::describe(version),
                                     StudentScene::describe(version),
                                     StudentLevel::describe(version),
                                     StudentDomain::describe(version),
                                     StudentResultType::describe(version),
                                     StudentSkillSummary::describe(version),
                                     GamePlay::describe(version),
                                     GamePlaySkill::describe(version),
                                     GamePlayEquation::describe(version),
                                     GameLog::describe(version),
                                     UserEmailLog::describe(version),
                                     Activity::describe(version),
                                     ReferenceData::describe(version)}) {
        model->addEntity(std::move(entity));
    }
    std::string error;
    if (!model->finalize(&error)) {
        spdlog::critical("The object model of version {} is inconsistent: {}", version, error);
        return nullptr;
    }
    return model;
}

// Version 6 adds `isCorrect` to the equations and derives it for every
// equation already stored.
bool migrateToVersion6(SqliteDatabase& database, std::string* error)
{
    // The column is added before any value is derived; when the ALTER fails, the derivation is not
    // run and the step returns false with the database's error.
    if (!database.execute("ALTER TABLE \"GamePlayEquation\" ADD COLUMN \"isCorrect\" INTEGER", error)) {
        return false;
    }
    return GanePlayEquationUpdateIsCorrectPolicy(GanePlayEquationUpdateIsCorrectPolicy::kDerivingModelVersion)
        .createDestinationInstances(database, error);
}

bool migrateToVersion7(SqliteDatabase& database, std::string* error)
{
    // An out-of-range version or an inconsistent model makes model() return null, and the && then
    // fails the step without touching the database.
    const auto target = QuorvaneModel::model(LearnerAnswerOrderMigration::kModelVersion);
    return target && LearnerAnswerOrderMigration::apply(database, *target, error);
}

// Version 8 names the learner of each report record; the records kept from
// before have none, and the report sender hands their week on.
bool migrateToVersion8(SqliteDatabase& database, std::string* error)
{
    // SQLite fills the new column with NULL in every existing row, which is why records from
    // before version 8 name no learner.
    return database.execute("ALTER TABLE \"UserEmailLog\" ADD COLUMN \"studentId\" INTEGER", error);
}
} // namespace

std::shared_ptr<const ManagedObjectModel> QuorvaneModel::model(int version)
{
    // Checked before the cache is touched, so model(4) or model(9) returns null and adds no entry
    // to the map.
    if (version < kOldestMigratableVersion || version > kCurrentVersion) {
        return nullptr;
    }
    // The lock covers both the lookup and the build, so two threads asking for one version build
    // it once and share the same instance.
    static std::mutex mutex;
    static std::map<int, std::shared_ptr<const ManagedObjectModel>> models;
    std::lock_guard lock(mutex);
    // operator[] inserts an empty slot on first use; if buildModel fails, the slot stays null and
    // the next call tries to build again.
    auto& slot = models[version];
    if (!slot) {
        slot = buildModel(version);
    }
    return slot;
}

const StoreMigrator& QuorvaneModel::migrator()
{
    // Built once, on the first call. Each entry gives the version a step starts from, the version
    // it reaches and its function; the entries chain 5 to 6, 6 to 7 and 7 to 8 with no gap.
    static const StoreMigrator instance(
        {{5, 6, migrateToVersion6}, {6, 7, migrateToVersion7}, {7, 8, migrateToVersion8}}, kCurrentVersion);
    return instance;
}

bool QuorvaneModel::createEmptyStore(const std::filesystem::path& path, std::string* error, int version)
{
    const auto objectModel = model(version);
    if (!objectModel) {
        // The message is written only when the caller passed a place for it; for version 9 it
        // reads "no model of version 9".
        if (error) {
            *error = "no model of version " + std::to_string(version);
        }
        return false;
    }
    return StoreSchema::createEmptyStore(path, *objectModel, error);
}

} // namespace quorvane
