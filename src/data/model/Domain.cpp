/*
 * Describes the Domain entity for the store: its id, code and name, the same for every model
 * version.
 */
#include "data/model/Domain.h"

namespace quorvane {

EntityDescription Domain::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<Domain>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::code);
    entity.addAttribute(Attributes::name);
    return entity;
}

} // namespace quorvane
