#include "data/model/Activity.h"

namespace quorvane {

EntityDescription Activity::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<Activity>(); });
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("name", EntityDescription::AttributeType::Text);
    entity.addAttribute("desc", EntityDescription::AttributeType::Text);
    entity.addAttribute("status", EntityDescription::AttributeType::Text);
    entity.addAttribute("isCompleted", EntityDescription::AttributeType::Flag);
    return entity;
}

} // namespace quorvane
