/*
 * Owns the entity descriptions of one model version and, once they are all added, links them into
 * families and relationships, then derives the tables, columns, join tables and references a
 * schema needs. Entities are kept in unique_ptrs, so the raw pointers handed out by name lookup
 * and in list order stay valid as more are added. finalize must run after every addEntity, because
 * it resolves parent and destination names only among entities already added. The column,
 * join-table and reference queries walk families through the parent and child links that finalize
 * sets.
 */
#include "platform/store/ManagedObjectModel.h"

#include <set>

namespace quorvane {

void ManagedObjectModel::addEntity(EntityDescription entity)
{
    auto owned = std::make_unique<EntityDescription>(std::move(entity));
    // A second entity with the same name takes over the name lookup, but both stay in the list
    // order and in storage.
    byName[owned->name()] = owned.get();
    ordered.push_back(owned.get());
    storage.push_back(std::move(owned));
}

// Runs in four passes, each needing the one before: parent links, inheritance in parent-first
// order, relationship destinations with lookup rebuilds, and the inverse check. It stops at the
// first failure, leaving the links made so far in place.
bool ManagedObjectModel::finalize(std::string* error)
{
    auto fail = [error](const std::string& message) {
        if (error) {
            *error = message;
        }
        return false;
    };

    // Clearing first lets finalize run again without adding each kind to its parent's children
    // twice.
    for (const auto& entity : storage) {
        entity->children.clear();
        entity->parentEntity = nullptr;
    }
    for (const auto& entity : storage) {
        if (entity->parentName().empty()) {
            continue;
        }
        auto parent = byName.find(entity->parentName());
        if (parent == byName.end()) {
            return fail("entity " + entity->name() + " names an unknown parent " + entity->parentName());
        }
        entity->parentEntity = parent->second;
        parent->second->children.push_back(entity.get());
    }

    // Parents before kinds, so every kind copies a complete parent.
    std::set<const EntityDescription*> done;
    // Each pass finishes every entity whose parent is already done. With A a root, B a kind of A
    // and C a kind of B, stored as C, B, A, the passes finish A, then B, then C. Within a pass, an
    // entity stored after its parent can finish in that same pass.
    while (done.size() < storage.size()) {
        const std::size_t before = done.size();
        for (const auto& entity : storage) {
            if (done.count(entity.get()) || (entity->parentEntity && !done.count(entity->parentEntity))) {
                continue;
            }
            entity->inheritFrom(entity->parentEntity);
            done.insert(entity.get());
        }
        // A pass that finishes nothing means every remaining entity waits on a parent that never
        // finishes, which is only possible when parents loop.
        if (done.size() == before) {
            return fail("entity parents form a cycle");
        }
    }

    // Destinations are resolved over allRelationships, the inherited ones included, before each
    // entity's lookups are rebuilt from them.
    for (const auto& entity : storage) {
        for (auto& relationship : entity->allRelationships) {
            auto destination = byName.find(relationship.destinationName);
            if (destination == byName.end()) {
                return fail("relationship " + entity->name() + "." + relationship.name + " names an unknown entity "
                            + relationship.destinationName);
            }
            relationship.destination = destination->second;
        }
        entity->rebuildLookups();
    }
    // This is a separate loop because it looks up the inverse on the destination, whose lookups
    // are rebuilt only once the loop above has reached it.
    for (const auto& entity : storage) {
        for (const auto& relationship : entity->relationships()) {
            if (relationship.kind == EntityDescription::RelationshipKind::ToMany) {
                const auto* inverse = relationship.destination->relationship(relationship.inverseName);
                if (!inverse || inverse->kind != EntityDescription::RelationshipKind::ToOne) {
                    return fail("to-many " + entity->name() + "." + relationship.name + " has no to-one inverse");
                }
            }
        }
    }
    return true;
}

const EntityDescription* ManagedObjectModel::entity(std::string_view name) const
{
    // The map's transparent comparator lets a string_view be looked up without first building a
    // string.
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

std::vector<const EntityDescription*> ManagedObjectModel::rootEntities() const
{
    std::vector<const EntityDescription*> roots;
    for (const EntityDescription* entity : ordered) {
        if (!entity->parent()) {
            roots.push_back(entity);
        }
    }
    return roots;
}

// Names are shared across the family: a column is added the first time its name appears, in the
// order of selfAndDescendants, so when two kinds share an attribute name the first kind's type
// decides the column's SQL type.
std::vector<ManagedObjectModel::Column> ManagedObjectModel::tableColumns(const EntityDescription& root) const
{
    std::vector<Column> columns;
    std::set<std::string> seen;
    // Only a family with kinds gets the entity column; a lone entity's table has none.
    if (root.isInFamily()) {
        columns.push_back({kEntityColumn, "TEXT"});
        seen.insert(kEntityColumn);
    }
    for (const EntityDescription* entity : root.selfAndDescendants()) {
        for (const auto& attribute : entity->attributes()) {
            if (seen.insert(attribute.name).second) {
                columns.push_back({attribute.name, sqlType(attribute.type)});
            }
        }
        for (const auto* relationship : entity->toOneRelationships()) {
            if (seen.insert(relationship->name).second) {
                columns.push_back({relationship->name, "INTEGER"});
            }
        }
    }
    return columns;
}

// Only roots are walked, each with its whole family, so every entity is visited once.
std::vector<ManagedObjectModel::JoinTable> ManagedObjectModel::joinTables() const
{
    std::vector<JoinTable> tables;
    std::set<std::string> seen;
    for (const EntityDescription* entity : ordered) {
        if (entity->parent()) {
            continue;
        }
        for (const EntityDescription* member : entity->selfAndDescendants()) {
            for (const auto& relationship : member->relationships()) {
                // A join table that both sides declare is emitted once, under the name it was
                // first seen with. Its left and right columns come from that first side, and both
                // ends are given as roots, since a family shares one table.
                if (relationship.kind != EntityDescription::RelationshipKind::ManyToMany
                    || !seen.insert(relationship.joinTable).second) {
                    continue;
                }
                tables.push_back({relationship.joinTable, relationship.ownColumn, relationship.otherColumn,
                                  &member->root(), &relationship.destination->root()});
            }
        }
    }
    return tables;
}

// Gives one reference for each table and column whose to-one points anywhere into the root's
// family; a column name shared by several kinds of one table is listed once.
std::vector<ManagedObjectModel::Reference> ManagedObjectModel::referencesTo(const EntityDescription& root) const
{
    std::vector<Reference> references;
    for (const EntityDescription* table : rootEntities()) {
        std::set<std::string> seen;
        for (const EntityDescription* member : table->selfAndDescendants()) {
            for (const auto* relationship : member->toOneRelationships()) {
                if (&relationship->destination->root() == &root && seen.insert(relationship->name).second) {
                    references.push_back({table, relationship->name});
                }
            }
        }
    }
    return references;
}

std::string ManagedObjectModel::sqlType(EntityDescription::AttributeType type)
{
    switch (type) {
    case EntityDescription::AttributeType::Integer:
    case EntityDescription::AttributeType::Flag:
        return "INTEGER";
    case EntityDescription::AttributeType::Real:
    case EntityDescription::AttributeType::Date:
        return "REAL";
    case EntityDescription::AttributeType::Text:
        return "TEXT";
    }
    // Reached only for a value outside the enumerators the switch names.
    return "TEXT";
}

} // namespace quorvane
