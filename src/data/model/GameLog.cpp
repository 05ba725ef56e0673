/*
 * Describes the GameLog entity for each model version and keeps its learner and skill-type copies
 * in step with its play skill. From the answer-order migration's model version on, describe() adds
 * two to-one copies and an index over learner, skill type and id. setGamePlaySkill fills those
 * copies whenever the entity has them, so student() and skillType() read the copies and do not
 * walk through the play skill.
 */
#include "data/model/GameLog.h"

#include "data/migrations/LearnerAnswerOrderMigration.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlaySkill.h"
#include "data/model/SkillType.h"
#include "data/model/Student.h"

namespace quorvane {

EntityDescription GameLog::describe(int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<GameLog>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::equation);
    entity.addAttribute(Attributes::desiredAnswer);
    entity.addAttribute(Attributes::result);
    entity.addAttribute(Attributes::duration);
    entity.addAttribute(Attributes::isSynced);
    entity.addToOne(Relationships::gamePlaySkill.name, "GamePlaySkill");
    // Older models have no such columns; the index puts id last, so one learner's answers of one
    // skill type come sorted by id.
    if (modelVersion >= LearnerAnswerOrderMigration::kModelVersion) {
        entity.addToOne(Relationships::student.name, "Student");
        entity.addToOne(Relationships::skillType.name, "SkillType");
        entity.addIndex({Relationships::student.name, Relationships::skillType.name, kEntityIdAttribute.name});
    }
    return entity;
}

std::shared_ptr<GamePlaySkill> GameLog::gamePlaySkill() const
{
    return relatedObject<GamePlaySkill>(Relationships::gamePlaySkill.name);
}

void GameLog::setGamePlaySkill(const std::shared_ptr<GamePlaySkill>& value)
{
    setObjectForKey(Relationships::gamePlaySkill.name, value);
    // toOneIndex finds the learner link only in models that declare it, so under an older model
    // only the play skill is set.
    if (entity().toOneIndex(Relationships::student.name)) {
        // A null play skill, or one with no play, clears the learner copy instead of leaving the
        // old one; a null play skill clears the skill type too.
        const auto play = value ? value->gamePlay() : nullptr;
        setObjectForKey(Relationships::student.name, play ? play->student() : nullptr);
        setObjectForKey(Relationships::skillType.name, value ? value->skillType() : nullptr);
    }
}

std::shared_ptr<Student> GameLog::student() const
{
    return relatedObject<Student>(Relationships::student.name);
}

std::shared_ptr<SkillType> GameLog::skillType() const
{
    return relatedObject<SkillType>(Relationships::skillType.name);
}

std::int32_t GameLog::fetchCountOfAnswersWithPredicate(const Predicate& predicate, const Context& context)
{
    // Counts the ids of the rows the predicate matches; when the aggregate gives no value the
    // count is 0, and the value is narrowed to 32 bits.
    const auto count = fetchAggrigatedValue(Expression::count(key(kEntityIdAttribute).path()), predicate, context);
    return count ? static_cast<std::int32_t>(count->integerValue()) : 0;
}

} // namespace quorvane
