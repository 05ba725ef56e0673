#pragma once
// The class-level conveniences every entity class shares: create a record,
// unique, by-entityId, sorted and limited fetches, aggregates, projections,
// the next free entityId, counts and deletion by predicate. An entity class
// derives from ManagedRecord<Itself> (a kind from ManagedRecord<Kind, Parent>);
// operations given no context use the default one that CoreDataStore registers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

#include "data/model/CoreDataStore.h"
#include "platform/store/DictionaryFetchRequest.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/Expression.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/KeyPath.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/SortDescriptor.h"

namespace quorvane {

template <class T, class Base = ManagedObject>
class ManagedRecord : public Base {
public:
    using Context = std::shared_ptr<ManagedObjectContext>;
    using Records = std::vector<std::shared_ptr<T>>;

    // The entity's name is the class's name.
    static std::string entityName() { return T::kEntityName; }
    static Context defaultContext() { return CoreDataStore::defaultContext(); }

    // Every entity's key attribute.
    static constexpr AttributeKey<std::int32_t> kEntityIdAttribute{"entityId"};

    std::optional<std::int32_t> entityId() const { return this->valueOf(kEntityIdAttribute); }
    void setEntityId(std::optional<std::int32_t> value) { this->setValueOf(kEntityIdAttribute, value); }

    // A new record of the entity, inserted into the context, not saved.
    static std::shared_ptr<T> createManagedObjectInContext(const Context& context)
    {
        if (!context) {
            return nullptr;
        }
        return std::dynamic_pointer_cast<T>(context->insertNewObject(entityName()));
    }

    // The first matching row (no sort, limit 1), or null.
    static std::shared_ptr<T> fetchUniqueWithPredicate(const std::optional<Predicate>& predicate,
                                                       const Context& context)
    {
        const Records rows = fetchWithPredicate(predicate, std::optional<SortDescriptor>(), context, 1);
        return rows.empty() ? nullptr : rows.front();
    }
    static std::shared_ptr<T> fetchUniqueWithPredicate(const std::optional<Predicate>& predicate)
    {
        return fetchUniqueWithPredicate(predicate, defaultContext());
    }

    // The first row whose entityId is the number ("entityId = %d").
    static std::shared_ptr<T> findByEntityId(std::int32_t entityId, const Context& context)
    {
        return fetchUniqueWithPredicate(key(kEntityIdAttribute) == entityId, context);
    }
    static std::shared_ptr<T> findByEntityId(std::int32_t entityId)
    {
        return findByEntityId(entityId, defaultContext());
    }

    // Matching rows (all when no predicate) in the descriptor's order (store
    // order when none), at most `limit` when it is not 0. A failed fetch
    // yields no rows and is logged.
    static Records fetchWithPredicate(const std::optional<Predicate>& predicate,
                                      const std::optional<SortDescriptor>& sort, const Context& context,
                                      std::size_t limit)
    {
        std::vector<SortDescriptor> sorts;
        if (sort) {
            sorts.push_back(*sort);
        }
        return fetchWithPredicate(predicate, sorts, context, limit);
    }
    static Records fetchWithPredicate(const std::optional<Predicate>& predicate,
                                      const std::vector<SortDescriptor>& sorts, const Context& context,
                                      std::size_t limit)
    {
        Records records;
        if (!context) {
            return records;
        }
        FetchRequest request{entityName(), predicate, sorts, limit};
        std::string error;
        const auto objects = context->executeFetchRequest(request, &error);
        if (!objects) {
            spdlog::error("Error while fetching predicate {}: {}", describe(predicate), error);
            return records;
        }
        records.reserve(objects->size());
        for (const auto& object : *objects) {
            if (auto record = std::dynamic_pointer_cast<T>(object)) {
                records.push_back(std::move(record));
            }
        }
        return records;
    }
    static Records fetchWithPredicate(const std::optional<Predicate>& predicate, std::size_t limit)
    {
        return fetchWithPredicate(predicate, std::vector<SortDescriptor>(), defaultContext(), limit);
    }
    // Every row of the entity, in store order.
    static Records findAll() { return fetchWithPredicate(std::nullopt, 0); }

    // The same rows as fetchWithPredicate(predicate, entityId descending,
    // context, count), found by reading the newest rows first: of the whole
    // entity, or of the rows meeting `within` when given, which every match
    // must also meet (a learner's rows, read off an index that ends with
    // entityId). When the newest `count * windowFactor` of those rows hold
    // `count` matches (or are all of them), those are the answer, whatever
    // the history behind them; else the whole predicate goes to SQL. A
    // filtered sort of a long history costs SQLite time that grows with
    // every match, while the newest rows come straight off an index.
    static Records fetchNewestWithPredicate(const Predicate& predicate, std::size_t count, const Context& context,
                                            std::size_t windowFactor,
                                            const std::optional<Predicate>& within = std::nullopt)
    {
        const SortDescriptor newestFirst(kEntityIdAttribute.name, false);
        if (count > 0 && windowFactor > 0) {
            const std::size_t window = count * windowFactor;
            const Records newest = fetchWithPredicate(within, newestFirst, context, window);
            // The records the key paths pass through stay alive for the scan:
            // the context only keeps weak references, and many newest rows
            // share a parent, which would otherwise be read again each time.
            std::vector<std::string> paths;
            relationshipPaths(predicate.root(), paths);
            std::vector<std::shared_ptr<ManagedObject>> reached;
            Records matches;
            for (const auto& record : newest) {
                for (const std::string& path : paths) {
                    holdAlong(*record, path, reached);
                }
                if (predicate.evaluate(*record)) {
                    matches.push_back(record);
                    if (matches.size() == count) {
                        return matches;
                    }
                }
            }
            if (newest.size() < window) {
                return matches;
            }
        }
        // Every match meets `within`: said to SQL, it lets the query walk
        // the index of those rows instead of sorting every match.
        return fetchWithPredicate(within ? predicate && *within : predicate, newestFirst, context, count);
    }

    // The expression's value over the matching saved rows ("max:", "sum:",
    // "count:"...), or nullopt when there is none.
    static std::optional<StoreValue> fetchAggrigatedValue(const Expression& expression,
                                                          const std::optional<Predicate>& predicate,
                                                          const Context& context)
    {
        const auto rows = dictionaryFetch("aggrigateColumn", expression, predicate, context);
        if (rows.empty()) {
            return std::nullopt;
        }
        const StoreValue value = rows.front().at("aggrigateColumn");
        if (value.isNull()) {
            return std::nullopt;
        }
        return value;
    }
    // The expression's value for each matching saved row, in store order.
    static std::vector<StoreValue>
    fetchProjectedValue(const Expression& expression, const std::optional<Predicate>& predicate, const Context& context)
    {
        return dictionaryArrayToArray(dictionaryFetch("projectedColumn", expression, predicate, context),
                                      "projectedColumn");
    }
    static std::vector<StoreValue> dictionaryArrayToArray(const std::vector<DictionaryFetchRequest::Row>& rows,
                                                          const std::string& key)
    {
        std::vector<StoreValue> values;
        values.reserve(rows.size());
        for (const auto& row : rows) {
            const auto found = row.find(key);
            values.push_back(found == row.end() ? StoreValue() : found->second);
        }
        return values;
    }

    // The largest saved entityId plus one; 1 for an empty entity. Unsaved
    // rows are not seen: a batch numbers its rows itself from one answer.
    static std::int32_t nextEntityIdInManagedObjectContext(const Context& context)
    {
        const auto largest =
            fetchAggrigatedValue(Expression::max(key(kEntityIdAttribute).path()), std::nullopt, context);
        if (!largest) {
            return 1;
        }
        return static_cast<std::int32_t>(largest->integerValue() + 1);
    }
    static std::int32_t nextEntityId() { return nextEntityIdInManagedObjectContext(defaultContext()); }
    // The largest entityId among saved and unsaved rows plus one; 1 for an
    // empty entity. For work that adds rows in several batches before saving.
    static std::int32_t nextEntityIdAfterPendingInContext(const Context& context)
    {
        const Records largest =
            fetchWithPredicate(std::nullopt, SortDescriptor(kEntityIdAttribute.name, false), context, 1);
        const auto id = largest.empty() ? std::nullopt : largest.front()->entityId();
        return id ? *id + 1 : 1;
    }

    // Sets the remoteId of the row with that entityId and saves, on the
    // default context.
    static void updateRemoteId(const std::string& remoteId, std::int32_t entityId)
    {
        const Context context = defaultContext();
        if (!context) {
            return;
        }
        context->performBlockAndWait([&] {
            if (auto record = findByEntityId(entityId, context)) {
                record->setValueForKey("remoteId", remoteId);
                context->save();
                spdlog::info("created remoteId for the object");
            }
        });
    }

    // The number of rows (unsaved inserts included) in the default context.
    static std::size_t countOfEntities(const std::optional<Predicate>& predicate = std::nullopt)
    {
        const Context context = defaultContext();
        if (!context) {
            return 0;
        }
        std::string error;
        const auto count = context->countForFetchRequest(FetchRequest{entityName(), predicate, {}, 0}, &error);
        if (!count) {
            spdlog::error("{}", error);
        }
        return count.value_or(0);
    }
    // Fetches the matching rows of the default context and deletes them one
    // by one; does not save.
    static void deleteAllMatchingPredicate(const std::optional<Predicate>& predicate)
    {
        const Context context = defaultContext();
        for (const auto& record : fetchWithPredicate(predicate, std::vector<SortDescriptor>(), context, 0)) {
            context->deleteObject(record);
        }
    }

private:
    // The key paths of the predicate that go through a relationship.
    static void relationshipPaths(const Predicate::Node& node, std::vector<std::string>& paths)
    {
        if (node.type == Predicate::Node::Type::Comparison) {
            if (node.keyPath.find('.') != std::string::npos
                && std::find(paths.begin(), paths.end(), node.keyPath) == paths.end()) {
                paths.push_back(node.keyPath);
            }
            return;
        }
        for (const auto& child : node.children) {
            relationshipPaths(*child, paths);
        }
    }
    // Appends the records the key path passes through from `record`.
    static void holdAlong(const ManagedObject& record, std::string_view path,
                          std::vector<std::shared_ptr<ManagedObject>>& reached)
    {
        const ManagedObject* current = &record;
        for (std::size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.')) {
            auto next = current->objectForKey(path.substr(0, dot));
            if (!next) {
                return;
            }
            current = next.get();
            reached.push_back(std::move(next));
            path.remove_prefix(dot + 1);
        }
    }

    static std::string describe(const std::optional<Predicate>& predicate)
    {
        return predicate ? predicate->description() : std::string("(none)");
    }
    static std::vector<DictionaryFetchRequest::Row> dictionaryFetch(const std::string& column,
                                                                    const Expression& expression,
                                                                    const std::optional<Predicate>& predicate,
                                                                    const Context& context)
    {
        if (!context) {
            return {};
        }
        DictionaryFetchRequest request;
        request.entityName = entityName();
        request.predicate = predicate;
        request.propertiesToFetch.push_back({column, expression});
        std::string error;
        auto rows = context->executeDictionaryFetchRequest(request, &error);
        if (!rows) {
            spdlog::error("Error while fetching {} with predicate {}: {}", expression.description(),
                          describe(predicate), error);
            return {};
        }
        return std::move(*rows);
    }
};

} // namespace quorvane
