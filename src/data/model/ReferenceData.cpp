#include "data/model/ReferenceData.h"

namespace quorvane {

EntityDescription ReferenceData::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<ReferenceData>(); });
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("key", EntityDescription::AttributeType::Text);
    entity.addAttribute("intValue", EntityDescription::AttributeType::Integer);
    return entity;
}

} // namespace quorvane
