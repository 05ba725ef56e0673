/*
 * Registers the parent-account entity with its entity id and seven attributes, among them the
 * lastLogin date and the isSynced flag, and declares no relationships.
 */
#include "data/model/User.h"

namespace quorvane {

EntityDescription User::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<User>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::email);
    entity.addAttribute(Attributes::password);
    entity.addAttribute(Attributes::firstname);
    entity.addAttribute(Attributes::lastname);
    entity.addAttribute(Attributes::lastLogin);
    entity.addAttribute(Attributes::remoteId);
    entity.addAttribute(Attributes::isSynced);
    return entity;
}

} // namespace quorvane
