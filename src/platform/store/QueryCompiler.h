#pragma once
// Turns fetches on one entity into SQL: key paths become columns of the
// entity's table or of LEFT JOINed tables along to-one relationships, and
// every value of a predicate becomes a bound parameter. Identifiers come
// only from the model; nothing a user or a file supplied reaches the text.
// Made per fetch by the ManagedObjectContext.
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/store/DictionaryFetchRequest.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObjectModel.h"

namespace quorvane {

class QueryCompiler {
public:
    struct Query {
        std::string sql;
        std::vector<StoreValue> parameters;
        // Dictionary fetches: per selected property, the table entity of a
        // to-one key path (its values are record ids), else nullptr.
        std::vector<const EntityDescription*> objectColumns;
    };

    QueryCompiler(const ManagedObjectModel& model, const EntityDescription& entity);

    // SELECT of the row key and every column of the table (in the order of
    // ManagedObjectModel::tableColumns), filtered, sorted and limited.
    std::optional<Query> objectQuery(const std::optional<Predicate>& predicate,
                                     const std::vector<SortDescriptor>& sorts, std::size_t limit, std::string* error);
    // SELECT of the row keys only.
    std::optional<Query> keyQuery(const std::optional<Predicate>& predicate, std::string* error);
    std::optional<Query> countQuery(const std::optional<Predicate>& predicate, std::string* error);
    std::optional<Query> dictionaryQuery(const DictionaryFetchRequest& request, std::string* error);

    static std::string quote(const std::string& identifier);

private:
    struct Resolved {
        std::string column;
        const EntityDescription::Attribute* attribute = nullptr;
        const EntityDescription::Relationship* toOne = nullptr;
    };

    std::optional<Resolved> resolve(const std::string& keyPath, std::string* error);
    bool predicateSql(const Predicate::Node& node, std::string& sql, std::vector<StoreValue>& parameters,
                      std::string* error);
    bool checkValue(const Resolved& resolved, const StoreValue& value, const std::string& keyPath,
                    std::string* error) const;
    // FROM, joins and WHERE for the current predicate; the joins are known
    // only once every key path has been resolved, so this comes last.
    std::string fromClause() const;
    // Relationships that every matching row must have (a comparison at the
    // top of the predicate that no absent value passes goes through them):
    // they are joined with INNER JOIN, so SQLite may start from either side.
    void collectRequiredJoins(const Predicate::Node& node);
    std::optional<std::string> whereClause(const std::optional<Predicate>& predicate,
                                           std::vector<StoreValue>& parameters, std::string* error);
    std::optional<std::string> orderClause(const std::vector<SortDescriptor>& sorts, bool tieBreakOnKey,
                                           std::string* error);

    const ManagedObjectModel& model;
    const EntityDescription& entity;
    struct Join {
        std::string alias;
        const EntityDescription* entity;
        // The table and condition, after the JOIN keyword.
        std::string sql;
    };
    std::map<std::string, Join> joins;
    std::vector<std::string> joinOrder;
    std::set<std::string> requiredJoins;
    // Parameters of the family filter come first in WHERE.
    std::vector<StoreValue> familyParameters;
};

} // namespace quorvane
