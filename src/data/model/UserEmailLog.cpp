#include "data/model/UserEmailLog.h"

#include "data/model/User.h"

namespace quorvane {

EntityDescription UserEmailLog::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<UserEmailLog>(); });
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("email", EntityDescription::AttributeType::Text);
    entity.addAttribute("status", EntityDescription::AttributeType::Text);
    entity.addAttribute("attempts", EntityDescription::AttributeType::Integer);
    entity.addAttribute("queuedTime", EntityDescription::AttributeType::Date);
    entity.addAttribute("sentTime", EntityDescription::AttributeType::Date);
    entity.addToOne("user", "User");
    return entity;
}

std::shared_ptr<User> UserEmailLog::user() const
{
    return relatedObject<User>("user");
}

void UserEmailLog::setUser(const std::shared_ptr<User>& value)
{
    setObjectForKey("user", value);
}

} // namespace quorvane
