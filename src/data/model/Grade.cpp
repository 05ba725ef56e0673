#include "data/model/Grade.h"

#include "data/model/Skill.h"

namespace quorvane {

EntityDescription Grade::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<Grade>(); });
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("code", EntityDescription::AttributeType::Text);
    entity.addAttribute("name", EntityDescription::AttributeType::Text);
    entity.addManyToMany("skills", "Skill", "grades", "GradeSkill", "grade", "skill");
    entity.addIndex({"code"});
    return entity;
}

std::vector<std::shared_ptr<Skill>> Grade::skills() const
{
    return relatedObjects<Skill>("skills");
}

void Grade::addSkillsObject(const std::shared_ptr<Skill>& value)
{
    addObjectForKey("skills", value);
}

void Grade::removeSkillsObject(const std::shared_ptr<Skill>& value)
{
    removeObjectForKey("skills", value);
}

} // namespace quorvane
