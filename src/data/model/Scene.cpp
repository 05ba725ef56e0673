/*
 * Builds the Scene entity description: a factory that makes empty Scene records, the entity id,
 * the five attributes the header declares, and an index on name alone.
 */
#include "data/model/Scene.h"

namespace quorvane {

EntityDescription Scene::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<Scene>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::name);
    entity.addAttribute(Attributes::type);
    entity.addAttribute(Attributes::act);
    entity.addAttribute(Attributes::world);
    entity.addAttribute(Attributes::sequence);
    entity.addIndex({Attributes::name.name});
    return entity;
}

} // namespace quorvane
