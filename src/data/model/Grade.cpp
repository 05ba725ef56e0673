/*
 * Describes the Grade entity, the same for every model version, and reads and writes its
 * many-to-many link to Skill.
 */
#include "data/model/Grade.h"

#include "data/model/Skill.h"

namespace quorvane {

EntityDescription Grade::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<Grade>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::code);
    entity.addAttribute(Attributes::name);
    // Skills are joined through a GradeSkill table with grade and skill columns, and Skill's
    // grades is the inverse.
    entity.addManyToMany(Relationships::skills.name, "Skill", "grades", "GradeSkill", "grade", "skill");
    // Indexes grades by code, the key of the reference data.
    entity.addIndex({Attributes::code.name});
    return entity;
}

std::vector<std::shared_ptr<Skill>> Grade::skills() const
{
    return relatedObjects<Skill>(Relationships::skills.name);
}

void Grade::addSkillsObject(const std::shared_ptr<Skill>& value)
{
    addObjectForKey(Relationships::skills.name, value);
}

void Grade::removeSkillsObject(const std::shared_ptr<Skill>& value)
{
    removeObjectForKey(Relationships::skills.name, value);
}

} // namespace quorvane
