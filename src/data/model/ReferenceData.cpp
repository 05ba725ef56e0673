/*
 * Describes the ReferenceData entity: its entityId, a text key and an integer value, the same for
 * every model version.
 */
#include "data/model/ReferenceData.h"

namespace quorvane {

EntityDescription ReferenceData::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<ReferenceData>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::key);
    entity.addAttribute(Attributes::intValue);
    return entity;
}

} // namespace quorvane
