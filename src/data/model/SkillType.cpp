#include "data/model/SkillType.h"

#include "data/model/Skill.h"

namespace quorvane {

EntityDescription SkillType::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, nullptr, {}, true);
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("sequence", EntityDescription::AttributeType::Integer);
    entity.addAttribute("minAnswer", EntityDescription::AttributeType::Integer);
    entity.addAttribute("maxAnswer", EntityDescription::AttributeType::Integer);
    entity.addAttribute("minNum1", EntityDescription::AttributeType::Integer);
    entity.addAttribute("maxNum1", EntityDescription::AttributeType::Integer);
    entity.addAttribute("minWrongAnswer", EntityDescription::AttributeType::Integer);
    entity.addAttribute("maxWrongAnswer", EntityDescription::AttributeType::Integer);
    entity.addAttribute("minAnswersPerPlay", EntityDescription::AttributeType::Integer);
    entity.addAttribute("maxParallelSkillTypes", EntityDescription::AttributeType::Integer);
    entity.addToOne("skill", "Skill");
    entity.addManyToMany("myParallelSkillTypes", "SkillType", "otherParallelSkillTypes", "SkillTypeParallel", "skillType", "parallelSkillType");
    entity.addManyToMany("otherParallelSkillTypes", "SkillType", "myParallelSkillTypes", "SkillTypeParallel", "parallelSkillType", "skillType");
    return entity;
}

std::shared_ptr<Skill> SkillType::skill() const
{
    return relatedObject<Skill>("skill");
}

void SkillType::setSkill(const std::shared_ptr<Skill>& value)
{
    setObjectForKey("skill", value);
}

std::vector<std::shared_ptr<SkillType>> SkillType::myParallelSkillTypes() const
{
    return relatedObjects<SkillType>("myParallelSkillTypes");
}

void SkillType::addMyParallelSkillTypesObject(const std::shared_ptr<SkillType>& value)
{
    addObjectForKey("myParallelSkillTypes", value);
}

void SkillType::removeMyParallelSkillTypesObject(const std::shared_ptr<SkillType>& value)
{
    removeObjectForKey("myParallelSkillTypes", value);
}

std::vector<std::shared_ptr<SkillType>> SkillType::otherParallelSkillTypes() const
{
    return relatedObjects<SkillType>("otherParallelSkillTypes");
}

void SkillType::addOtherParallelSkillTypesObject(const std::shared_ptr<SkillType>& value)
{
    addObjectForKey("otherParallelSkillTypes", value);
}

void SkillType::removeOtherParallelSkillTypesObject(const std::shared_ptr<SkillType>& value)
{
    removeObjectForKey("otherParallelSkillTypes", value);
}

} // namespace quorvane
