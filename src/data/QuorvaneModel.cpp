/*
 * Supplies the persistent store's object model for each supported schema version, the migrator
 * between versions, and the creation of empty stores. A model is built on first request by
 * collecting every entity's description for that version and finalizing them. Built models are
 * then cached per version behind a mutex and shared as const objects. The migrator holds one step,
 * from version 5 to 6, which adds and fills the isCorrect column.
 */
#include "data/QuorvaneModel.h"

#include <map>
#include <mutex>

#include <spdlog/spdlog.h>

#include "data/Activity.h"
#include "data/Domain.h"
#include "data/GameLog.h"
#include "data/GamePlay.h"
#include "data/GamePlayEquation.h"
#include "data/GamePlaySkill.h"
#include "data/GanePlayEquationUpdateIsCorrectPolicy.h"
#include "data/Grade.h"
#include "data/ReferenceData.h"
#include "data/ResultSubType.h"
#include "data/ResultType.h"
#include "data/Scene.h"
#include "data/Skill.h"
#include "data/SkillType.h"
#include "data/SkillTypeAddition.h"
#include "data/SkillTypeAdditionWithMultipleOf.h"
#include "data/SkillTypeDivision.h"
#include "data/SkillTypeFactor.h"
#include "data/SkillTypeMultiple.h"
#include "data/SkillTypeMultiplication.h"
#include "data/SkillTypePrime.h"
#include "data/SkillTypeSubtraction.h"
#include "data/SkillTypeSubtractionByMultipleOf.h"
#include "data/Student.h"
#include "data/StudentDomain.h"
#include "data/StudentLevel.h"
#include "data/StudentResultType.h"
#include "data/StudentScene.h"
#include "data/StudentSkillSummary.h"
#include "data/Topic.h"
#include "data/TopicResultSubType.h"
#include "data/User.h"
#include "data/UserEmailLog.h"
#include "platform/store/ManagedObjectModel.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/StoreMigrator.h"
#include "platform/store/StoreSchema.h"

namespace quorvane {

namespace {
std::shared_ptr<const ManagedObjectModel> buildModel(int version)
{
    auto model = std::make_shared<ManagedObjectModel>(version);
    for (EntityDescription entity : {
             Student::describe(version), User::describe(version), Grade::describe(version),
             Domain::describe(version), ResultType::describe(version), ResultSubType::describe(version),
             Topic::describe(version), Skill::describe(version), SkillType::describe(version),
             SkillTypeAddition::describe(version), SkillTypeSubtraction::describe(version),
             SkillTypeMultiplication::describe(version), SkillTypeDivision::describe(version),
             SkillTypeAdditionWithMultipleOf::describe(version), SkillTypeSubtractionByMultipleOf::describe(version),
             SkillTypeFactor::describe(version), SkillTypeMultiple::describe(version),
             SkillTypePrime::describe(version), TopicResultSubType::describe(version), Scene::describe(version),
             StudentScene::describe(version), StudentLevel::describe(version), StudentDomain::describe(version),
             StudentResultType::describe(version), StudentSkillSummary::describe(version),
             GamePlay::describe(version), GamePlaySkill::describe(version), GamePlayEquation::describe(version),
             GameLog::describe(version), UserEmailLog::describe(version), Activity::describe(version),
             ReferenceData::describe(version)})
        model->addEntity(std::move(entity));
    std::string error;
    // A model that fails to finalize is logged together with finalize's error text, and null is
    // answered.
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
    // The column is added first so the policy has somewhere to write; if ALTER TABLE fails, no
    // derivation runs.
    if (!database.execute("ALTER TABLE \"GamePlayEquation\" ADD COLUMN \"isCorrect\" INTEGER", error))
        return false;
    // The policy derives isCorrect for the equations already stored, under the model version it is
    // constructed with.
    return GanePlayEquationUpdateIsCorrectPolicy(GanePlayEquationUpdateIsCorrectPolicy::kDerivingModelVersion)
        .createDestinationInstances(database, error);
}
} // namespace

std::shared_ptr<const ManagedObjectModel> QuorvaneModel::model(int version)
{
    // Versions outside the migratable range get null without touching the cache.
    if (version < kOldestMigratableVersion || version > kCurrentVersion)
        return nullptr;
    // Function-local statics give one cache for the process, and the lock also serializes the
    // first build of each version.
    static std::mutex mutex;
    static std::map<int, std::shared_ptr<const ManagedObjectModel>> models;
    std::lock_guard lock(mutex);
    // operator[] creates an empty slot on first use. A failed build leaves that slot empty, so the
    // next call for the same version tries again.
    auto& slot = models[version];
    if (!slot)
        slot = buildModel(version);
    return slot;
}

const StoreMigrator& QuorvaneModel::migrator()
{
    // Built once, on first call, with a single 5-to-6 step and the current version as its target.
    static const StoreMigrator instance({{5, 6, migrateToVersion6}}, kCurrentVersion);
    return instance;
}

bool QuorvaneModel::createEmptyStore(const std::filesystem::path& path, std::string* error, int version)
{
    // Reuses the cached model, so the version must lie within the migratable range.
    const auto objectModel = model(version);
    if (!objectModel) {
        // error may be null, so the message is written only when the caller asked for one.
        if (error)
            *error = "no model of version " + std::to_string(version);
        return false;
    }
    return StoreSchema::createEmptyStore(path, *objectModel, error);
}

} // namespace quorvane
