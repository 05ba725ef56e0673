/*
 * Describes SkillTypeMultiplication as a SkillType subclass with a record factory and its one
 * attribute, correctMultiplier.
 */
#include "data/model/SkillTypeMultiplication.h"

namespace quorvane {

EntityDescription SkillTypeMultiplication::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(
        kEntityName, [] { return std::make_shared<SkillTypeMultiplication>(); }, "SkillType");
    entity.addAttribute(Attributes::correctMultiplier);
    return entity;
}

} // namespace quorvane
