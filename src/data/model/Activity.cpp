/*
 * Builds the Activity entity's description, with its entity id and four attributes, identical for
 * every model version because the version is ignored.
 */
#include "data/model/Activity.h"

namespace quorvane {

EntityDescription Activity::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<Activity>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::name);
    entity.addAttribute(Attributes::desc);
    entity.addAttribute(Attributes::status);
    entity.addAttribute(Attributes::isCompleted);
    return entity;
}

} // namespace quorvane
