/*
 * Registers the per-learner skill-type summary entity: the entity id, six attributes, and to-one
 * links to SkillType and Student, with one index over both links. The link accessors read and
 * write through the names held in Relationships.
 */
#include "data/model/StudentSkillSummary.h"

#include "data/model/SkillType.h"
#include "data/model/Student.h"

namespace quorvane {

EntityDescription StudentSkillSummary::describe([[maybe_unused]] int modelVersion)
{
    // The factory lambda gives the store an empty instance to fill whenever it builds a row of
    // this entity.
    EntityDescription entity(kEntityName, [] { return std::make_shared<StudentSkillSummary>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::status);
    entity.addAttribute(Attributes::accuracy);
    entity.addAttribute(Attributes::speed);
    entity.addAttribute(Attributes::correctAnswers);
    entity.addAttribute(Attributes::wrongAnswers);
    entity.addAttribute(Attributes::isEnabled);
    entity.addToOne(Relationships::skillType.name, "SkillType");
    entity.addToOne(Relationships::student.name, "Student");
    // Student comes first and skill type second in this index, so the pair matches one learner's
    // summary of one skill type.
    entity.addIndex({Relationships::student.name, Relationships::skillType.name});
    return entity;
}

std::shared_ptr<SkillType> StudentSkillSummary::skillType() const
{
    return relatedObject<SkillType>(Relationships::skillType.name);
}

void StudentSkillSummary::setSkillType(const std::shared_ptr<SkillType>& value)
{
    setObjectForKey(Relationships::skillType.name, value);
}

std::shared_ptr<Student> StudentSkillSummary::student() const
{
    return relatedObject<Student>(Relationships::student.name);
}

void StudentSkillSummary::setStudent(const std::shared_ptr<Student>& value)
{
    setObjectForKey(Relationships::student.name, value);
}

} // namespace quorvane
