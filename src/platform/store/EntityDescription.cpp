/*
 * Builds an entity's schema in two stages. The add* calls record only the entity's own attributes,
 * relationships and indexes, and return the entity so calls can be chained. The private
 * inheritFrom and rebuildLookups, reachable by the friend ManagedObjectModel, then lay inherited
 * members before own ones and index them by name. attributeIndex, relationship and toOneIndex read
 * only the maps filled by rebuildLookups, so they find nothing until it has run after the last
 * inheritFrom. Family queries walk parentEntity upward or children downward.
 */
#include "platform/store/EntityDescription.h"

#include "platform/store/ManagedObject.h"

namespace quorvane {

EntityDescription::EntityDescription(std::string name, Factory factory, std::string parentName, bool isAbstract)
    : entityName(std::move(name)), parentEntityName(std::move(parentName)), factory(std::move(factory)),
      abstract(isAbstract)
{}

EntityDescription& EntityDescription::addAttribute(std::string name, AttributeType type)
{
    ownAttributes.push_back({std::move(name), type});
    return *this;
}

EntityDescription& EntityDescription::addToOne(std::string name, std::string destination)
{
    Relationship relationship;
    relationship.name = std::move(name);
    relationship.kind = RelationshipKind::ToOne;
    relationship.destinationName = std::move(destination);
    ownRelationships.push_back(std::move(relationship));
    return *this;
}

EntityDescription& EntityDescription::addToMany(std::string name, std::string destination, std::string inverse)
{
    Relationship relationship;
    relationship.name = std::move(name);
    relationship.kind = RelationshipKind::ToMany;
    relationship.destinationName = std::move(destination);
    relationship.inverseName = std::move(inverse);
    ownRelationships.push_back(std::move(relationship));
    return *this;
}

EntityDescription& EntityDescription::addManyToMany(std::string name, std::string destination, std::string inverse,
                                                    std::string joinTable, std::string ownColumn,
                                                    std::string otherColumn)
{
    Relationship relationship;
    relationship.name = std::move(name);
    relationship.kind = RelationshipKind::ManyToMany;
    relationship.destinationName = std::move(destination);
    relationship.inverseName = std::move(inverse);
    relationship.joinTable = std::move(joinTable);
    relationship.ownColumn = std::move(ownColumn);
    relationship.otherColumn = std::move(otherColumn);
    ownRelationships.push_back(std::move(relationship));
    return *this;
}

EntityDescription& EntityDescription::addIndex(std::vector<std::string> columns)
{
    ownIndexes.push_back(std::move(columns));
    return *this;
}

// An entity with no parent is its own root; otherwise the topmost ancestor's table holds the rows.
const EntityDescription& EntityDescription::root() const
{
    const EntityDescription* entity = this;
    while (entity->parentEntity) {
        entity = entity->parentEntity;
    }
    return *entity;
}

// True for the entity itself as well as its ancestors. The match is by address, so a distinct
// description with the same name does not count.
bool EntityDescription::isKindOf(const EntityDescription& other) const
{
    for (const EntityDescription* entity = this; entity; entity = entity->parentEntity) {
        if (entity == &other) {
            return true;
        }
    }
    return false;
}

// Asks the root, so every member of a family is true, leaves included; a lone entity with no
// parent and no children is false.
bool EntityDescription::isInFamily() const
{
    return !root().children.empty();
}

std::vector<const EntityDescription*> EntityDescription::selfAndDescendants() const
{
    std::vector<const EntityDescription*> result{this};
    // Breadth-first by index, because push_back may reallocate result and invalidate iterators.
    // Example: A with children B and C, where B has child D, gives A, B, C, D.
    for (std::size_t i = 0; i < result.size(); ++i) {
        for (const EntityDescription* child : result[i]->children) {
            result.push_back(child);
        }
    }
    return result;
}

std::optional<std::size_t> EntityDescription::attributeIndex(std::string_view name) const
{
    const auto found = attributeByName.find(name);
    if (found == attributeByName.end()) {
        return std::nullopt;
    }
    return found->second;
}

const EntityDescription::Relationship* EntityDescription::relationship(std::string_view name) const
{
    const auto found = relationshipByName.find(name);
    if (found == relationshipByName.end()) {
        return nullptr;
    }
    // Points into allRelationships, so it stays valid only until the next inheritFrom clears or
    // reassigns that vector.
    return &allRelationships[found->second];
}

std::optional<std::size_t> EntityDescription::toOneIndex(std::string_view name) const
{
    const auto found = toOneByName.find(name);
    if (found == toOneByName.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::shared_ptr<ManagedObject> EntityDescription::newInstance() const
{
    // Without a factory the row becomes a plain ManagedObject.
    return factory ? factory() : std::make_shared<ManagedObject>();
}

void EntityDescription::inheritFrom(const EntityDescription* parentDescription)
{
    // Clearing first lets the call be repeated without duplicating members.
    allAttributes.clear();
    allRelationships.clear();
    if (parentDescription) {
        // The parent's full lists are copied, so the parent must already have inherited from its
        // own parent for grandparent members to reach here.
        allAttributes = parentDescription->allAttributes;
        allRelationships = parentDescription->allRelationships;
    }
    allAttributes.insert(allAttributes.end(), ownAttributes.begin(), ownAttributes.end());
    allRelationships.insert(allRelationships.end(), ownRelationships.begin(), ownRelationships.end());
}

void EntityDescription::rebuildLookups()
{
    attributeByName.clear();
    relationshipByName.clear();
    toOneByName.clear();
    toOnes.clear();
    // emplace keeps the first entry for a name, so an own member named like an inherited one stays
    // behind the inherited index.
    for (std::size_t i = 0; i < allAttributes.size(); ++i) {
        attributeByName.emplace(allAttributes[i].name, i);
    }
    for (std::size_t i = 0; i < allRelationships.size(); ++i) {
        relationshipByName.emplace(allRelationships[i].name, i);
        if (allRelationships[i].kind == RelationshipKind::ToOne) {
            // The value is a position in toOnes, not in allRelationships. Example: relationships
            // [items (to-many), owner (to-one)] give owner index 0, the slot ManagedObject uses in
            // toOneKeys.
            toOneByName.emplace(allRelationships[i].name, toOnes.size());
            // These pointers into allRelationships are stale after any later inheritFrom until
            // this runs again.
            toOnes.push_back(&allRelationships[i]);
        }
    }
}

} // namespace quorvane
