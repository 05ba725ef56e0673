#include "data/model/SkillTypePrime.h"

namespace quorvane {

// Describes SkillTypePrime as a SkillType subclass with a record factory and no attributes of its
// own.
EntityDescription SkillTypePrime::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(
        kEntityName, [] { return std::make_shared<SkillTypePrime>(); }, "SkillType");
    return entity;
}

} // namespace quorvane
