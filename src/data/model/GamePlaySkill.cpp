/*
 * Describes the GamePlaySkill entity for each model version and keeps its learner copy in step
 * with its play. From the answer-order migration's model version on, describe() adds a to-one
 * learner and an index over learner, skill type and id. setGamePlay copies the play's learner
 * whenever the entity has that link, so a play's learner must be set before its play skills are
 * attached.
 */
#include "data/model/GamePlaySkill.h"

#include "data/migrations/LearnerAnswerOrderMigration.h"
#include "data/model/GamePlay.h"
#include "data/model/SkillType.h"
#include "data/model/Student.h"

namespace quorvane {

EntityDescription GamePlaySkill::describe(int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<GamePlaySkill>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::totalCorrectAnswers);
    entity.addAttribute(Attributes::totalWrongAnswers);
    entity.addAttribute(Attributes::correctAnswers);
    entity.addAttribute(Attributes::wrongAnswers);
    entity.addAttribute(Attributes::accuracy);
    entity.addAttribute(Attributes::speed);
    entity.addAttribute(Attributes::isSynced);
    entity.addToOne(Relationships::gamePlay.name, "GamePlay");
    entity.addToOne(Relationships::skillType.name, "SkillType");
    // Present in every version, so one play's row for one skill type is found by play, then skill
    // type.
    entity.addIndex({Relationships::gamePlay.name, Relationships::skillType.name});
    if (modelVersion >= LearnerAnswerOrderMigration::kModelVersion) {
        entity.addToOne(Relationships::student.name, "Student");
        entity.addIndex({Relationships::student.name, Relationships::skillType.name, kEntityIdAttribute.name});
    }
    return entity;
}

std::shared_ptr<GamePlay> GamePlaySkill::gamePlay() const
{
    return relatedObject<GamePlay>(Relationships::gamePlay.name);
}

void GamePlaySkill::setGamePlay(const std::shared_ptr<GamePlay>& value)
{
    setObjectForKey(Relationships::gamePlay.name, value);
    // Only models that declare the learner link copy it; a null play clears the copy, and the
    // skill type is not touched here.
    if (entity().toOneIndex(Relationships::student.name)) {
        setObjectForKey(Relationships::student.name, value ? value->student() : nullptr);
    }
}

std::shared_ptr<Student> GamePlaySkill::student() const
{
    return relatedObject<Student>(Relationships::student.name);
}

std::shared_ptr<SkillType> GamePlaySkill::skillType() const
{
    return relatedObject<SkillType>(Relationships::skillType.name);
}

// GameLog copies this skill type when its play skill is set, so set it before attaching answers;
// changing it later leaves their copies as they were.
void GamePlaySkill::setSkillType(const std::shared_ptr<SkillType>& value)
{
    setObjectForKey(Relationships::skillType.name, value);
}

} // namespace quorvane
