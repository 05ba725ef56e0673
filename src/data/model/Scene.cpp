#include "data/model/Scene.h"

namespace quorvane {

EntityDescription Scene::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<Scene>(); });
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("name", EntityDescription::AttributeType::Text);
    entity.addAttribute("type", EntityDescription::AttributeType::Text);
    entity.addAttribute("act", EntityDescription::AttributeType::Text);
    entity.addAttribute("world", EntityDescription::AttributeType::Text);
    entity.addAttribute("sequence", EntityDescription::AttributeType::Integer);
    entity.addIndex({"name"});
    return entity;
}

} // namespace quorvane
