#include "data/model/Topic.h"

#include "data/model/Domain.h"
#include "data/model/Skill.h"

namespace quorvane {

EntityDescription Topic::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<Topic>(); });
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("code", EntityDescription::AttributeType::Text);
    entity.addAttribute("name", EntityDescription::AttributeType::Text);
    entity.addAttribute("category", EntityDescription::AttributeType::Text);
    entity.addAttribute("subCategory", EntityDescription::AttributeType::Text);
    entity.addAttribute("sequence", EntityDescription::AttributeType::Integer);
    entity.addToOne("domain", "Domain");
    entity.addToMany("skills", "Skill", "topic");
    entity.addIndex({"code"});
    return entity;
}

std::shared_ptr<Domain> Topic::domain() const
{
    return relatedObject<Domain>("domain");
}

void Topic::setDomain(const std::shared_ptr<Domain>& value)
{
    setObjectForKey("domain", value);
}

std::vector<std::shared_ptr<Skill>> Topic::skills() const
{
    return relatedObjects<Skill>("skills");
}

} // namespace quorvane
