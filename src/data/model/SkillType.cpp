/*
 * Describes the abstract SkillType entity, parent of the skill-type subclasses, and reaches its
 * skill and its parallel skill types through the relationship names the header declares.
 */
#include "data/model/SkillType.h"

#include "data/model/Skill.h"

namespace quorvane {

EntityDescription SkillType::describe([[maybe_unused]] int modelVersion)
{
    // No factory and no parent: records are made only as a subclass, each of whose describe()
    // names SkillType as its parent; the trailing true appears here, while the subclasses pass
    // three arguments.
    EntityDescription entity(kEntityName, nullptr, {}, true);
    // The entity id and the ranges below are described once here, and no subclass adds them again.
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::sequence);
    entity.addAttribute(Attributes::minAnswer);
    entity.addAttribute(Attributes::maxAnswer);
    entity.addAttribute(Attributes::minNum1);
    entity.addAttribute(Attributes::maxNum1);
    entity.addAttribute(Attributes::minWrongAnswer);
    entity.addAttribute(Attributes::maxWrongAnswer);
    entity.addAttribute(Attributes::minAnswersPerPlay);
    entity.addAttribute(Attributes::maxParallelSkillTypes);
    entity.addToOne(Relationships::skill.name, "Skill");
    // One self link seen from both ends: both relationships use the SkillTypeParallel table, this
    // one reading from its skillType column to parallelSkillType, and each names the other as its
    // inverse.
    entity.addManyToMany(Relationships::myParallelSkillTypes.name, "SkillType", "otherParallelSkillTypes",
                         "SkillTypeParallel", "skillType", "parallelSkillType");
    // The reverse reading of the same table, from parallelSkillType back to skillType.
    entity.addManyToMany(Relationships::otherParallelSkillTypes.name, "SkillType", "myParallelSkillTypes",
                         "SkillTypeParallel", "parallelSkillType", "skillType");
    return entity;
}

std::shared_ptr<Skill> SkillType::skill() const
{
    return relatedObject<Skill>(Relationships::skill.name);
}

void SkillType::setSkill(const std::shared_ptr<Skill>& value)
{
    setObjectForKey(Relationships::skill.name, value);
}

std::vector<std::shared_ptr<SkillType>> SkillType::myParallelSkillTypes() const
{
    return relatedObjects<SkillType>(Relationships::myParallelSkillTypes.name);
}

void SkillType::addMyParallelSkillTypesObject(const std::shared_ptr<SkillType>& value)
{
    addObjectForKey(Relationships::myParallelSkillTypes.name, value);
}

void SkillType::removeMyParallelSkillTypesObject(const std::shared_ptr<SkillType>& value)
{
    removeObjectForKey(Relationships::myParallelSkillTypes.name, value);
}

std::vector<std::shared_ptr<SkillType>> SkillType::otherParallelSkillTypes() const
{
    return relatedObjects<SkillType>(Relationships::otherParallelSkillTypes.name);
}

void SkillType::addOtherParallelSkillTypesObject(const std::shared_ptr<SkillType>& value)
{
    addObjectForKey(Relationships::otherParallelSkillTypes.name, value);
}

void SkillType::removeOtherParallelSkillTypesObject(const std::shared_ptr<SkillType>& value)
{
    removeObjectForKey(Relationships::otherParallelSkillTypes.name, value);
}

} // namespace quorvane
