/*
 * Registers the Topic reference entity: its id, its text and sequence attributes, a to-one Domain
 * link and a to-many Skill link, with an index on code.
 */
#include "data/model/Topic.h"

#include "data/model/Domain.h"
#include "data/model/Skill.h"

namespace quorvane {

EntityDescription Topic::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<Topic>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::code);
    entity.addAttribute(Attributes::name);
    entity.addAttribute(Attributes::category);
    entity.addAttribute(Attributes::subCategory);
    entity.addAttribute(Attributes::sequence);
    entity.addToOne(Relationships::domain.name, "Domain");
    // "topic" names the inverse on Skill, so the Skill rows that point at this topic are the ones
    // skills() returns.
    entity.addToMany(Relationships::skills.name, "Skill", "topic");
    entity.addIndex({Attributes::code.name});
    return entity;
}

std::shared_ptr<Domain> Topic::domain() const
{
    return relatedObject<Domain>(Relationships::domain.name);
}

void Topic::setDomain(const std::shared_ptr<Domain>& value)
{
    setObjectForKey(Relationships::domain.name, value);
}

std::vector<std::shared_ptr<Skill>> Topic::skills() const
{
    // No setter is declared for this side, so the list follows each Skill's own topic link.
    return relatedObjects<Skill>(Relationships::skills.name);
}

} // namespace quorvane
