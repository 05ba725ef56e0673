#include "data/model/UserEmailLog.h"

#include "data/model/User.h"

namespace quorvane {

EntityDescription UserEmailLog::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<UserEmailLog>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::email);
    entity.addAttribute(Attributes::status);
    entity.addAttribute(Attributes::attempts);
    entity.addAttribute(Attributes::queuedTime);
    entity.addAttribute(Attributes::sentTime);
    entity.addToOne(Relationships::user.name, "User");
    return entity;
}

std::shared_ptr<User> UserEmailLog::user() const
{
    return relatedObject<User>(Relationships::user.name);
}

void UserEmailLog::setUser(const std::shared_ptr<User>& value)
{
    setObjectForKey(Relationships::user.name, value);
}

} // namespace quorvane
