/*
 * Describes the Skill entity for the store and reaches its related Topic and Grades through the
 * relationship names the header declares.
 */
#include "data/model/Skill.h"

#include "data/model/Grade.h"
#include "data/model/Topic.h"

namespace quorvane {

EntityDescription Skill::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<Skill>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::code);
    entity.addAttribute(Attributes::name);
    entity.addAttribute(Attributes::sequence);
    entity.addAttribute(Attributes::minAccuracy);
    entity.addAttribute(Attributes::minCorrectAnswers);
    entity.addAttribute(Attributes::lastNAnswerToConsider);
    entity.addAttribute(Attributes::percentageCorrectAnswerPerPlay);
    // A to-one link to Topic; topic() and setTopic() read and write it under the same name.
    entity.addToOne(Relationships::topic.name, "Topic");
    // Grades link through the GradeSkill table by its skill and grade columns, with "skills" named
    // as the inverse on Grade.
    entity.addManyToMany(Relationships::grades.name, "Grade", "skills", "GradeSkill", "skill", "grade");
    // Only code is indexed.
    entity.addIndex({Attributes::code.name});
    return entity;
}

std::shared_ptr<Topic> Skill::topic() const
{
    return relatedObject<Topic>(Relationships::topic.name);
}

void Skill::setTopic(const std::shared_ptr<Topic>& value)
{
    setObjectForKey(Relationships::topic.name, value);
}

std::vector<std::shared_ptr<Grade>> Skill::grades() const
{
    return relatedObjects<Grade>(Relationships::grades.name);
}

void Skill::addGradesObject(const std::shared_ptr<Grade>& value)
{
    addObjectForKey(Relationships::grades.name, value);
}

void Skill::removeGradesObject(const std::shared_ptr<Grade>& value)
{
    removeObjectForKey(Relationships::grades.name, value);
}

} // namespace quorvane
