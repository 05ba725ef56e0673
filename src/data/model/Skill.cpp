#include "data/model/Skill.h"

#include "data/model/Grade.h"
#include "data/model/Topic.h"

namespace quorvane {

EntityDescription Skill::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<Skill>(); });
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("code", EntityDescription::AttributeType::Text);
    entity.addAttribute("name", EntityDescription::AttributeType::Text);
    entity.addAttribute("sequence", EntityDescription::AttributeType::Integer);
    entity.addAttribute("minAccuracy", EntityDescription::AttributeType::Real);
    entity.addAttribute("minCorrectAnswers", EntityDescription::AttributeType::Integer);
    entity.addAttribute("lastNAnswerToConsider", EntityDescription::AttributeType::Integer);
    entity.addAttribute("percentageCorrectAnswerPerPlay", EntityDescription::AttributeType::Real);
    entity.addToOne("topic", "Topic");
    entity.addManyToMany("grades", "Grade", "skills", "GradeSkill", "skill", "grade");
    entity.addIndex({"code"});
    return entity;
}

std::shared_ptr<Topic> Skill::topic() const
{
    return relatedObject<Topic>("topic");
}

void Skill::setTopic(const std::shared_ptr<Topic>& value)
{
    setObjectForKey("topic", value);
}

std::vector<std::shared_ptr<Grade>> Skill::grades() const
{
    return relatedObjects<Grade>("grades");
}

void Skill::addGradesObject(const std::shared_ptr<Grade>& value)
{
    addObjectForKey("grades", value);
}

void Skill::removeGradesObject(const std::shared_ptr<Grade>& value)
{
    removeObjectForKey("grades", value);
}

} // namespace quorvane
