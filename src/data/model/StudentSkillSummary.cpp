#include "data/model/StudentSkillSummary.h"

#include "data/model/SkillType.h"
#include "data/model/Student.h"

namespace quorvane {

EntityDescription StudentSkillSummary::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<StudentSkillSummary>(); });
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("status", EntityDescription::AttributeType::Text);
    entity.addAttribute("accuracy", EntityDescription::AttributeType::Real);
    entity.addAttribute("speed", EntityDescription::AttributeType::Real);
    entity.addAttribute("correctAnswers", EntityDescription::AttributeType::Integer);
    entity.addAttribute("wrongAnswers", EntityDescription::AttributeType::Integer);
    entity.addAttribute("isEnabled", EntityDescription::AttributeType::Flag);
    entity.addToOne("skillType", "SkillType");
    entity.addToOne("student", "Student");
    entity.addIndex({"student", "skillType"});
    return entity;
}

std::shared_ptr<SkillType> StudentSkillSummary::skillType() const
{
    return relatedObject<SkillType>("skillType");
}

void StudentSkillSummary::setSkillType(const std::shared_ptr<SkillType>& value)
{
    setObjectForKey("skillType", value);
}

std::shared_ptr<Student> StudentSkillSummary::student() const
{
    return relatedObject<Student>("student");
}

void StudentSkillSummary::setStudent(const std::shared_ptr<Student>& value)
{
    setObjectForKey("student", value);
}

} // namespace quorvane
