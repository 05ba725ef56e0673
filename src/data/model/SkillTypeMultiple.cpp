/*
 * Describes SkillTypeMultiple as a SkillType subclass with a record factory and no attributes of
 * its own.
 */
#include "data/model/SkillTypeMultiple.h"

namespace quorvane {

EntityDescription SkillTypeMultiple::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(
        kEntityName, [] { return std::make_shared<SkillTypeMultiple>(); }, "SkillType");
    return entity;
}

} // namespace quorvane
