#pragma once
// The object model of one store version: its entities, the tables and
// columns they map to, and the version number kept in the store file.
// Built once by the data layer, then shared (read-only) by the persistent
// store, its context and the schema builder.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/EntityDescription.h"

namespace quorvane {

class ManagedObjectModel {
public:
    struct Column {
        std::string name;
        std::string sqlType;
    };

    struct JoinTable {
        std::string name;
        std::string leftColumn;
        std::string rightColumn;
        const EntityDescription* leftEntity = nullptr;
        const EntityDescription* rightEntity = nullptr;
    };

    // A to-one column that points into some table.
    struct Reference {
        const EntityDescription* table = nullptr;
        std::string column;
    };

    // The column of a family's table that names each row's entity.
    static constexpr const char* kEntityColumn = "entity";
    // Every table's row key.
    static constexpr const char* kKeyColumn = "pk";

    explicit ManagedObjectModel(int version) : modelVersion(version) {}
    ManagedObjectModel(const ManagedObjectModel&) = delete;
    ManagedObjectModel& operator=(const ManagedObjectModel&) = delete;

    void addEntity(EntityDescription entity);
    // Links parents, kinds and relationship destinations; false (with the
    // reason) when a name does not resolve.
    bool finalize(std::string* error = nullptr);

    int version() const { return modelVersion; }
    const EntityDescription* entity(std::string_view name) const;
    const std::vector<const EntityDescription*>& entities() const { return ordered; }
    std::vector<const EntityDescription*> rootEntities() const;

    // The columns of a root entity's table besides the row key: the family's
    // entity column, then every attribute and to-one of every kind.
    std::vector<Column> tableColumns(const EntityDescription& root) const;
    std::vector<JoinTable> joinTables() const;
    std::vector<Reference> referencesTo(const EntityDescription& root) const;

    static std::string sqlType(EntityDescription::AttributeType type);

private:
    int modelVersion;
    std::vector<std::unique_ptr<EntityDescription>> storage;
    std::vector<const EntityDescription*> ordered;
    std::map<std::string, EntityDescription*, std::less<>> byName;
};

} // namespace quorvane
