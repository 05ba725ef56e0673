/*
 * Describes the subtraction skill entity, registered under the parent entity "SkillType", with its
 * multiple, multiplier bounds and borrow flag as stored attributes; the model version is ignored.
 */
#include "data/model/SkillTypeSubtractionByMultipleOf.h"

namespace quorvane {

EntityDescription SkillTypeSubtractionByMultipleOf::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(
        kEntityName, [] { return std::make_shared<SkillTypeSubtractionByMultipleOf>(); }, "SkillType");
    entity.addAttribute(Attributes::num2MultipleOf);
    entity.addAttribute(Attributes::minMultiplier);
    entity.addAttribute(Attributes::maxMultiplier);
    entity.addAttribute(Attributes::isWithBorrow);
    return entity;
}

} // namespace quorvane
