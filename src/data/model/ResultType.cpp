/*
 * Describes the ResultType entity: its entityId, code and name, the same for every model version.
 */
#include "data/model/ResultType.h"

namespace quorvane {

EntityDescription ResultType::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<ResultType>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::code);
    entity.addAttribute(Attributes::name);
    return entity;
}

} // namespace quorvane
