/*
 * Describes the GamePlay entity, the same for every model version, and reads and writes its to-one
 * learner, its result sub-type and its to-many play skills. The play skills are the inverse of
 * each GamePlaySkill's gamePlay link, so gamePlaySkills() lists the rows that point to this play.
 */
#include "data/model/GamePlay.h"

#include "data/model/GamePlaySkill.h"
#include "data/model/ResultSubType.h"
#include "data/model/Student.h"

namespace quorvane {

EntityDescription GamePlay::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<GamePlay>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::startDate);
    entity.addAttribute(Attributes::endDate);
    entity.addAttribute(Attributes::duration);
    entity.addAttribute(Attributes::status);
    entity.addAttribute(Attributes::totalCandiesCollected);
    entity.addAttribute(Attributes::isSynced);
    entity.addToOne(Relationships::student.name, "Student");
    entity.addToOne(Relationships::resultSubType.name, "ResultSubType");
    entity.addToMany(Relationships::gamePlaySkills.name, "GamePlaySkill", "gamePlay");
    // Indexes plays by learner, then status, so one learner's plays of one status, such as those
    // in progress, are found without a scan.
    entity.addIndex({Relationships::student.name, Attributes::status.name});
    return entity;
}

std::shared_ptr<Student> GamePlay::student() const
{
    return relatedObject<Student>(Relationships::student.name);
}

// Sets only this play's learner: play skills copy the learner when their play is set, so set it
// before attaching them.
void GamePlay::setStudent(const std::shared_ptr<Student>& value)
{
    setObjectForKey(Relationships::student.name, value);
}

std::shared_ptr<ResultSubType> GamePlay::resultSubType() const
{
    return relatedObject<ResultSubType>(Relationships::resultSubType.name);
}

void GamePlay::setResultSubType(const std::shared_ptr<ResultSubType>& value)
{
    setObjectForKey(Relationships::resultSubType.name, value);
}

std::vector<std::shared_ptr<GamePlaySkill>> GamePlay::gamePlaySkills() const
{
    return relatedObjects<GamePlaySkill>(Relationships::gamePlaySkills.name);
}

} // namespace quorvane
