#pragma once
// Describes one entity of the object store: its attributes, its
// relationships and the record class made for its rows. Entities of one
// family (a parent and its kinds) share the parent's table; a fetch on the
// parent returns rows of every kind. Owned by the ManagedObjectModel.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

class ManagedObject;

class EntityDescription {
public:
    enum class AttributeType { Integer, Real, Flag, Text, Date };
    enum class RelationshipKind { ToOne, ToMany, ManyToMany };

    struct Attribute {
        std::string name;
        AttributeType type;
    };

    struct Relationship {
        std::string name;
        RelationshipKind kind;
        std::string destinationName;
        // To-many: the to-one of the destination that points back here.
        // Many-to-many: the name of the other side.
        std::string inverseName;
        // Many-to-many only: the link table, the column holding this side's
        // key and the column holding the other side's key.
        std::string joinTable;
        std::string ownColumn;
        std::string otherColumn;
        const EntityDescription* destination = nullptr;
    };

    using Factory = std::function<std::shared_ptr<ManagedObject>()>;

    EntityDescription(std::string name, Factory factory, std::string parentName = {}, bool isAbstract = false);

    EntityDescription& addAttribute(std::string name, AttributeType type);
    // The attribute of a record's typed key (AttributeKey.h); the type follows from the key's.
    template <typename Key>
    EntityDescription& addAttribute(const Key& key)
    {
        return addAttribute(key.name, key.type());
    }
    EntityDescription& addToOne(std::string name, std::string destination);
    EntityDescription& addToMany(std::string name, std::string destination, std::string inverse);
    EntityDescription& addManyToMany(std::string name, std::string destination, std::string inverse,
                                     std::string joinTable, std::string ownColumn, std::string otherColumn);
    // An index over the named columns (attributes or to-one keys) of the table.
    EntityDescription& addIndex(std::vector<std::string> columns);

    const std::string& name() const { return entityName; }
    const std::string& parentName() const { return parentEntityName; }
    const EntityDescription* parent() const { return parentEntity; }
    // The entity whose table holds this entity's rows.
    const EntityDescription& root() const;
    bool isAbstract() const { return abstract; }
    bool isKindOf(const EntityDescription& other) const;
    // True when the table is shared by a family and so names each row's entity.
    bool isInFamily() const;
    const std::vector<const EntityDescription*>& subentities() const { return children; }
    // This entity and all its descendants: the entities a fetch on it returns.
    std::vector<const EntityDescription*> selfAndDescendants() const;

    // Inherited members first, then the entity's own.
    const std::vector<Attribute>& attributes() const { return allAttributes; }
    const std::vector<Relationship>& relationships() const { return allRelationships; }
    std::optional<std::size_t> attributeIndex(std::string_view name) const;
    const Relationship* relationship(std::string_view name) const;
    // Position of a to-one among the entity's to-one relationships.
    std::optional<std::size_t> toOneIndex(std::string_view name) const;
    const std::vector<const Relationship*>& toOneRelationships() const { return toOnes; }
    const std::vector<std::vector<std::string>>& indexes() const { return ownIndexes; }

    std::shared_ptr<ManagedObject> newInstance() const;

private:
    friend class ManagedObjectModel;
    void inheritFrom(const EntityDescription* parentDescription);
    void rebuildLookups();

    std::string entityName;
    std::string parentEntityName;
    Factory factory;
    bool abstract = false;
    const EntityDescription* parentEntity = nullptr;
    std::vector<const EntityDescription*> children;

    std::vector<Attribute> ownAttributes;
    std::vector<Relationship> ownRelationships;
    std::vector<std::vector<std::string>> ownIndexes;

    std::vector<Attribute> allAttributes;
    std::vector<Relationship> allRelationships;
    std::vector<const Relationship*> toOnes;
    std::map<std::string, std::size_t, std::less<>> attributeByName;
    std::map<std::string, std::size_t, std::less<>> relationshipByName;
    std::map<std::string, std::size_t, std::less<>> toOneByName;
};

} // namespace quorvane
