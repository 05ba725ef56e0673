#include "data/model/Domain.h"

namespace quorvane {

EntityDescription Domain::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<Domain>(); });
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("code", EntityDescription::AttributeType::Text);
    entity.addAttribute("name", EntityDescription::AttributeType::Text);
    return entity;
}

} // namespace quorvane
