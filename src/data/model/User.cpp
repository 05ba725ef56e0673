#include "data/model/User.h"

namespace quorvane {

EntityDescription User::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<User>(); });
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("email", EntityDescription::AttributeType::Text);
    entity.addAttribute("password", EntityDescription::AttributeType::Text);
    entity.addAttribute("firstname", EntityDescription::AttributeType::Text);
    entity.addAttribute("lastname", EntityDescription::AttributeType::Text);
    entity.addAttribute("lastLogin", EntityDescription::AttributeType::Date);
    entity.addAttribute("remoteId", EntityDescription::AttributeType::Text);
    entity.addAttribute("isSynced", EntityDescription::AttributeType::Flag);
    return entity;
}

} // namespace quorvane
