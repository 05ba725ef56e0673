/*
 * Compiles fetches on one entity into SQLite text plus a list of bound parameters, appended in the
 * same order as their placeholders appear. Each query method builds its WHERE through whereClause
 * and its columns and ORDER BY through resolve, which records a join the first time a to-one
 * prefix is crossed. fromClause runs last so that it emits every join those steps created, with
 * the required ones as INNER JOIN. The joins and required joins pile up in the compiler's members
 * and are never cleared.
 */
#include "platform/store/QueryCompiler.h"
#include "platform/store/ErrorOut.h"

namespace quorvane {

namespace {
// Alias of the entity's own table; joined tables become t1, t2 and so on, in the order they are
// first needed.
constexpr const char* kRootAlias = "t0";

// Splits on every dot and keeps empty parts: "a.b" gives [a, b], and "" gives one empty part, so
// the result is never empty.
std::vector<std::string> splitKeyPath(const std::string& keyPath)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = keyPath.find('.', start);
        parts.push_back(keyPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
    return parts;
}

const char* comparisonSql(Predicate::Operator op)
{
    switch (op) {
    case Predicate::Operator::Equal:
        // Equality with a null value never reaches this text, because predicateSql writes IS NULL
        // instead.
        return " = ?";
    case Predicate::Operator::NotEqual:
        // IS NOT treats null as a value, so a null column matches != 3 and only non-null columns
        // match != null, as in memory.
        return " IS NOT ?";
    case Predicate::Operator::Less:
        return " < ?";
    case Predicate::Operator::LessOrEqual:
        return " <= ?";
    case Predicate::Operator::Greater:
        return " > ?";
    case Predicate::Operator::GreaterOrEqual:
        return " >= ?";
    case Predicate::Operator::In:
        // IN has no placeholder here; predicateSql appends one for each listed value.
        return " IN ";
    }
    return " = ?";
}

const char* functionSql(Expression::Function function)
{
    switch (function) {
    case Expression::Function::Max:
        return "max";
    case Expression::Function::Min:
        return "min";
    case Expression::Function::Sum:
        return "sum";
    case Expression::Function::Count:
        return "count";
    case Expression::Function::Average:
        return "avg";
    case Expression::Function::None:
        break;
    }
    return "";
}
} // namespace

QueryCompiler::QueryCompiler(const ManagedObjectModel& model, const EntityDescription& entity)
    : model(model), entity(entity)
{}

// Wraps an identifier in double quotes and doubles each embedded quote, so a"b becomes "a""b".
std::string QueryCompiler::quote(const std::string& identifier)
{
    std::string quoted = "\"";
    for (const char c : identifier) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

// Walks the key path part by part from the root alias. Every part but the last must be a to-one
// relationship, and each one adds or reuses a join keyed by its path prefix. The last part may be
// an attribute, which is checked first, or a to-one relationship whose column holds the related
// key. Example: student.name gives a join t1 ON t1's key column = t0."student", and the column
// t1."name".
std::optional<QueryCompiler::Resolved> QueryCompiler::resolve(const std::string& keyPath, std::string* error)
{
    const std::vector<std::string> parts = splitKeyPath(keyPath);
    const EntityDescription* current = &entity;
    std::string alias = kRootAlias;
    std::string prefix;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const bool last = i + 1 == parts.size();
        if (last) {
            if (const auto index = current->attributeIndex(part)) {
                Resolved resolved;
                resolved.column = alias + "." + quote(part);
                resolved.attribute = &current->attributes()[*index];
                return resolved;
            }
        }
        const auto* relationship = current->relationship(part);
        if (!relationship) {
            setError(error, "unknown key path \"" + keyPath + "\" on " + entity.name());
            return std::nullopt;
        }
        // A to-many relationship has no column in this table to join on, so it can be neither
        // crossed nor compared.
        if (relationship->kind != EntityDescription::RelationshipKind::ToOne) {
            setError(error, "key path \"" + keyPath + "\" crosses a to-many relationship");
            return std::nullopt;
        }
        if (last) {
            Resolved resolved;
            resolved.column = alias + "." + quote(part);
            resolved.toOne = relationship;
            return resolved;
        }
        prefix += (prefix.empty() ? "" : ".") + part;
        // Keying joins by prefix lets several key paths through the same relationship share one
        // alias. joinOrder keeps first-seen order, so each join comes after the alias its ON
        // clause names.
        auto found = joins.find(prefix);
        if (found == joins.end()) {
            std::string joinAlias = "t";
            // Aliases count up from t1, since t0 is the root.
            joinAlias += std::to_string(joins.size() + 1);
            const EntityDescription* destination = relationship->destination;
            Join join{joinAlias, destination,
                      quote(destination->root().name()) + " AS " + joinAlias + " ON " + joinAlias + "."
                          + quote(ManagedObjectModel::kKeyColumn) + " = " + alias + "." + quote(part)};
            found = joins.emplace(prefix, std::move(join)).first;
            joinOrder.push_back(prefix);
        }
        alias = found->second.alias;
        current = found->second.entity;
    }
    setError(error, "empty key path on " + entity.name());
    return std::nullopt;
}

// Null passes on any key path. A to-one path needs an object id whose entity is the destination's
// root, and an attribute path rejects record values but accepts any other kind.
bool QueryCompiler::checkValue(const Resolved& resolved, const StoreValue& value, const std::string& keyPath,
                               std::string* error) const
{
    if (value.isNull()) {
        return true;
    }
    if (resolved.toOne) {
        const auto id = value.asObjectID();
        if (!id || id->entity() != &resolved.toOne->destination->root()) {
            setError(error,
                     "key path \"" + keyPath + "\" is compared with something other than a "
                         + resolved.toOne->destination->name());
            return false;
        }
        return true;
    }
    if (value.kind() == StoreValue::Kind::Object) {
        setError(error, "attribute \"" + keyPath + "\" is compared with a record");
        return false;
    }
    return true;
}

bool QueryCompiler::predicateSql(const Predicate::Node& node, std::string& sql, std::vector<StoreValue>& parameters,
                                 std::string* error)
{
    switch (node.type) {
    case Predicate::Node::Type::True:
        sql += "1";
        return true;
    case Predicate::Node::Type::Comparison: {
        const auto resolved = resolve(node.keyPath, error);
        if (!resolved) {
            return false;
        }
        // All values are checked before any text for this comparison is written.
        for (const StoreValue& value : node.values) {
            if (!checkValue(*resolved, value, node.keyPath, error)) {
                return false;
            }
        }
        if (node.op == Predicate::Operator::In) {
            sql += resolved->column + " IN (";
            for (std::size_t i = 0; i < node.values.size(); ++i) {
                sql += i ? ", ?" : "?";
                parameters.push_back(node.values[i]);
            }
            sql += ")";
            return true;
        }
        const StoreValue value = node.values.empty() ? StoreValue() : node.values.front();
        // = NULL is never true in SQL, so equality with null becomes IS NULL and binds nothing.
        if (node.op == Predicate::Operator::Equal && value.isNull()) {
            sql += resolved->column + " IS NULL";
            return true;
        }
        sql += resolved->column + comparisonSql(node.op);
        parameters.push_back(value);
        return true;
    }
    case Predicate::Node::Type::And:
    case Predicate::Node::Type::Or: {
        // Empty groups use their identities: an AND of nothing is 1 and an OR of nothing is 0,
        // matching evaluateNode.
        if (node.children.empty()) {
            sql += node.type == Predicate::Node::Type::And ? "1" : "0";
            return true;
        }
        sql += "(";
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            if (i) {
                sql += node.type == Predicate::Node::Type::And ? " AND " : " OR ";
            }
            if (!predicateSql(*node.children[i], sql, parameters, error)) {
                return false;
            }
        }
        sql += ")";
        return true;
    }
    case Predicate::Node::Type::Not:
        // SQL's unknown (a null compared) counts as false before inverting,
        // as the in-memory evaluation does.
        sql += "NOT COALESCE((";
        if (!predicateSql(*node.children.front(), sql, parameters, error)) {
            return false;
        }
        sql += "), 0)";
        return true;
    }
    return false;
}

std::optional<std::string> QueryCompiler::whereClause(const std::optional<Predicate>& predicate,
                                                      std::vector<StoreValue>& parameters, std::string* error)
{
    std::string sql;
    // A sub-entity shares its root's table, so rows are limited to its own entity name and its
    // descendants' names. These are bound as parameters ahead of the predicate's.
    if (&entity != &entity.root()) {
        sql += std::string(kRootAlias) + "." + quote(ManagedObjectModel::kEntityColumn) + " IN (";
        bool first = true;
        for (const EntityDescription* member : entity.selfAndDescendants()) {
            sql += first ? "?" : ", ?";
            first = false;
            parameters.emplace_back(member->name());
        }
        sql += ")";
    }
    // A True root adds no condition and no joins.
    if (predicate && predicate->root().type != Predicate::Node::Type::True) {
        // Required joins are noted here, before the predicate is resolved, and fromClause reads
        // them later.
        collectRequiredJoins(predicate->root());
        std::string condition;
        if (!predicateSql(predicate->root(), condition, parameters, error)) {
            return std::nullopt;
        }
        sql += (sql.empty() ? "" : " AND ") + condition;
    }
    // Empty when there is neither a family filter nor a condition.
    return sql.empty() ? std::string() : " WHERE " + sql;
}

std::optional<std::string> QueryCompiler::orderClause(const std::vector<SortDescriptor>& sorts, bool tieBreakOnKey,
                                                      std::string* error)
{
    std::string sql;
    for (const SortDescriptor& sort : sorts) {
        const auto resolved = resolve(sort.keyPath(), error);
        if (!resolved) {
            return std::nullopt;
        }
        sql += (sql.empty() ? " ORDER BY " : ", ") + resolved->column + (sort.ascending() ? " ASC" : " DESC");
    }
    // Ordering last by the key gives rows with equal sort values a fixed order, so a LIMIT cuts at
    // the same row each time.
    if (tieBreakOnKey) {
        sql += std::string(sql.empty() ? " ORDER BY " : ", ") + kRootAlias + "." + quote(ManagedObjectModel::kKeyColumn)
            + " ASC";
    }
    // May be empty, and that still counts as success.
    return sql;
}

void QueryCompiler::collectRequiredJoins(const Predicate::Node& node)
{
    // Only comparisons joined by AND are required; under OR or NOT, a row that lacks the related
    // record may still match.
    if (node.type == Predicate::Node::Type::And) {
        for (const auto& child : node.children) {
            collectRequiredJoins(*child);
        }
        return;
    }
    // != and == null are passed by a row whose relationship is absent, so their joins stay
    // optional, while other comparisons fail on null. Example: student.school.id == 3 marks both
    // student and student.school as required.
    if (node.type != Predicate::Node::Type::Comparison || node.op == Predicate::Operator::NotEqual) {
        return;
    }
    if (node.op == Predicate::Operator::Equal && (node.values.empty() || node.values.front().isNull())) {
        return;
    }
    for (std::size_t dot = node.keyPath.find('.'); dot != std::string::npos; dot = node.keyPath.find('.', dot + 1)) {
        requiredJoins.insert(node.keyPath.substr(0, dot));
    }
}

std::string QueryCompiler::fromClause() const
{
    // Required joins first: each depends only on shorter required prefixes,
    // and the optional ones may depend on them.
    std::string sql = " FROM " + quote(entity.root().name()) + " AS " + kRootAlias;
    for (const std::string& prefix : joinOrder) {
        if (requiredJoins.count(prefix)) {
            sql += " JOIN " + joins.at(prefix).sql;
        }
    }
    for (const std::string& prefix : joinOrder) {
        if (!requiredJoins.count(prefix)) {
            sql += " LEFT JOIN " + joins.at(prefix).sql;
        }
    }
    return sql;
}

std::optional<QueryCompiler::Query> QueryCompiler::objectQuery(const std::optional<Predicate>& predicate,
                                                               const std::vector<SortDescriptor>& sorts,
                                                               std::size_t limit, std::string* error)
{
    Query query;
    const auto where = whereClause(predicate, query.parameters, error);
    if (!where) {
        return std::nullopt;
    }
    const auto order = orderClause(sorts, true, error);
    if (!order) {
        return std::nullopt;
    }
    // The key column comes first, so each row's remaining columns line up with model.tableColumns
    // starting at index 1.
    std::string select = "SELECT " + std::string(kRootAlias) + "." + quote(ManagedObjectModel::kKeyColumn);
    for (const auto& column : model.tableColumns(entity.root())) {
        select += ", " + std::string(kRootAlias) + "." + quote(column.name);
    }
    query.sql = select + fromClause() + *where + *order;
    // A limit of zero means no limit. The limit is bound after the WHERE parameters, matching its
    // place at the end of the text.
    if (limit > 0) {
        query.sql += " LIMIT ?";
        query.parameters.emplace_back(limit);
    }
    return query;
}

std::optional<QueryCompiler::Query> QueryCompiler::keyQuery(const std::optional<Predicate>& predicate,
                                                            std::string* error)
{
    Query query;
    const auto where = whereClause(predicate, query.parameters, error);
    if (!where) {
        return std::nullopt;
    }
    query.sql =
        "SELECT " + std::string(kRootAlias) + "." + quote(ManagedObjectModel::kKeyColumn) + fromClause() + *where;
    return query;
}

std::optional<QueryCompiler::Query> QueryCompiler::countQuery(const std::optional<Predicate>& predicate,
                                                              std::string* error)
{
    Query query;
    const auto where = whereClause(predicate, query.parameters, error);
    if (!where) {
        return std::nullopt;
    }
    query.sql = "SELECT count(*)" + fromClause() + *where;
    return query;
}

std::optional<QueryCompiler::Query> QueryCompiler::dictionaryQuery(const DictionaryFetchRequest& request,
                                                                   std::string* error)
{
    // A projection needs at least one column.
    if (request.propertiesToFetch.empty()) {
        setError(error, "a dictionary fetch on " + entity.name() + " names no property");
        return std::nullopt;
    }
    Query query;
    std::string select = "SELECT ";
    for (std::size_t i = 0; i < request.propertiesToFetch.size(); ++i) {
        const Expression& expression = request.propertiesToFetch[i].expression;
        const auto resolved = resolve(expression.path(), error);
        if (!resolved) {
            return std::nullopt;
        }
        select += i ? ", " : "";
        // Aggregate columns are never marked as record ids in objectColumns, even on a to-one
        // path.
        if (expression.isAggregate()) {
            select += std::string(functionSql(expression.function())) + "(" + resolved->column + ")";
            query.objectColumns.push_back(nullptr);
        } else {
            select += resolved->column;
            query.objectColumns.push_back(resolved->toOne ? &resolved->toOne->destination->root() : nullptr);
        }
    }
    std::string group;
    // Properties and grouping paths are resolved before whereClause, so their joins are recorded
    // before fromClause builds the join list.
    for (const std::string& keyPath : request.propertiesToGroupBy) {
        const auto resolved = resolve(keyPath, error);
        if (!resolved) {
            return std::nullopt;
        }
        group += (group.empty() ? " GROUP BY " : ", ") + resolved->column;
    }
    const auto where = whereClause(request.predicate, query.parameters, error);
    if (!where) {
        return std::nullopt;
    }
    const bool hasAggregate = std::any_of(request.propertiesToFetch.begin(), request.propertiesToFetch.end(),
                                          [](const auto& property) { return property.expression.isAggregate(); });
    // Plain projections keep store order; aggregates have no row order.
    const auto order = orderClause(request.sortDescriptors, !hasAggregate, error);
    if (!order) {
        return std::nullopt;
    }
    // Only WHERE and LIMIT carry placeholders, so query.parameters already follows the text in
    // order.
    query.sql = select + fromClause() + *where + group + *order;
    if (request.fetchLimit > 0) {
        query.sql += " LIMIT ?";
        query.parameters.emplace_back(request.fetchLimit);
    }
    return query;
}

} // namespace quorvane
