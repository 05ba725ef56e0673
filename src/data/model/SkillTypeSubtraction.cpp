/*
 * Describes SkillTypeSubtraction as a SkillType subclass with a factory for its records and its
 * one attribute, isWithBorrow.
 */
#include "data/model/SkillTypeSubtraction.h"

namespace quorvane {

EntityDescription SkillTypeSubtraction::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(
        kEntityName, [] { return std::make_shared<SkillTypeSubtraction>(); }, "SkillType");
    entity.addAttribute(Attributes::isWithBorrow);
    return entity;
}

} // namespace quorvane
