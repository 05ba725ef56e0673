/*
 * Tracks the records of one persistent store in memory and turns their changes into SQL inside a
 * single transaction. Inserts, deletes and edits wait in pending, relationship link edits in
 * linkChanges, and extra writes in ownWrites. Fetches mix SQL results with those waiting records
 * so reads see unsaved work. An identity map of weak pointers hands back the live object for a row
 * already in memory, and materialize builds new objects from rows using per-table layouts built on
 * first use. save writes everything in a fixed order, retries while the disk is full, then marks
 * records saved and clears pointers at deleted rows.
 */
#include "platform/store/ManagedObjectContext.h"

#include <algorithm>
#include <set>

#include <spdlog/spdlog.h>

#include "platform/foundation/DiskSpace.h"
#include "platform/foundation/MainQueue.h"
#include "platform/store/ErrorOut.h"
#include "platform/store/ManagedObjectModel.h"
#include "platform/store/PersistentStore.h"
#include "platform/store/QueryCompiler.h"
#include "platform/store/SqliteDatabase.h"

namespace quorvane {

namespace {
using RelationshipKind = EntityDescription::RelationshipKind;

// A row of the store with its index entries, generously: what a full disk
// must free per waiting change is said in the log, not measured.
constexpr std::uintmax_t kEstimatedRowBytes = 512;

// Process-wide slot behind defaultContext and setDefaultContext; as a function-local static it is
// built on first use.
std::shared_ptr<ManagedObjectContext>& defaultContextSlot()
{
    static std::shared_ptr<ManagedObjectContext> slot;
    return slot;
}

std::string keyColumn()
{
    // The key column's name, quoted for SQL; every generated statement selects or binds rows
    // through it.
    return QueryCompiler::quote(ManagedObjectModel::kKeyColumn);
}
} // namespace

// Contexts must be owned by a shared_ptr because insertNewObject, materialize and performBlock
// call shared_from_this, which needs such an owner.
std::shared_ptr<ManagedObjectContext> ManagedObjectContext::create(std::shared_ptr<PersistentStore> store,
                                                                   ConcurrencyType type)
{
    return std::shared_ptr<ManagedObjectContext>(new ManagedObjectContext(std::move(store), type));
}

ManagedObjectContext::ManagedObjectContext(std::shared_ptr<PersistentStore> store, ConcurrencyType type)
    : store(std::move(store)), type(type)
{}

ManagedObjectContext::~ManagedObjectContext() = default;

std::shared_ptr<ManagedObjectContext> ManagedObjectContext::defaultContext()
{
    return defaultContextSlot();
}

void ManagedObjectContext::setDefaultContext(std::shared_ptr<ManagedObjectContext> context)
{
    defaultContextSlot() = std::move(context);
}

// Detaches every live object by resetting its context, so deleteObject and changeLink no longer
// accept it here. Drops all waiting changes without writing them and forgets cached layouts and
// keys; afterwards inserts and fetches report that there is no store.
void ManagedObjectContext::releaseStore()
{
    for (auto& entry : identityMap) {
        if (auto object = entry.second.lock()) {
            object->context.reset();
        }
    }
    identityMap.clear();
    pending.clear();
    ownWrites.clear();
    linkChanges.clear();
    nextKeys.clear();
    layouts.clear();
    store.reset();
}

// Runs the block at once on the calling thread, whatever the concurrency type; an empty function
// is ignored.
void ManagedObjectContext::performBlockAndWait(const std::function<void()>& block)
{
    if (block) {
        block();
    }
}

void ManagedObjectContext::performBlock(std::function<void()> block)
{
    if (!block) {
        return;
    }
    // The queue keeps the context alive until the block has run.
    MainQueue::getSharedInstance().async([self = shared_from_this(), block = std::move(block)] { block(); });
}

// ---------------------------------------------------------------------------
// Records in memory

std::shared_ptr<ManagedObject> ManagedObjectContext::insertNewObject(std::string_view entityName)
{
    if (!store) {
        spdlog::error("Cannot insert a record of {}: the context has no store", entityName);
        return nullptr;
    }
    const EntityDescription* entity = store->model().entity(entityName);
    if (!entity) {
        spdlog::error("Cannot insert a record of the unknown entity {}", entityName);
        return nullptr;
    }
    if (entity->isAbstract()) {
        spdlog::error("Cannot insert a record of the abstract entity {}", entityName);
        return nullptr;
    }
    // The key comes from the root entity's counter and the id names the root, so every entity of a
    // family shares one key sequence in the root table.
    auto object = entity->newInstance();
    object->attach(*entity, shared_from_this(), ManagedObjectID(&entity->root(), nextKey(entity->root())));
    object->state = ManagedObject::State::Inserted;
    // Save writes inserts in the order they were queued here.
    pending.push_back(object);
    registerObject(object);
    return object;
}

void ManagedObjectContext::deleteObject(const std::shared_ptr<ManagedObject>& object)
{
    // Records of another context, or records already detached (context reset), are ignored.
    if (!object || object->context.lock().get() != this) {
        return;
    }
    switch (object->state) {
    // Never written, so nothing is queued: the record leaves pending, and any link change naming
    // it is dropped, since it would point at a row that will never exist.
    case ManagedObject::State::Inserted: {
        pending.erase(std::remove(pending.begin(), pending.end(), object), pending.end());
        const auto* root = &object->entity().root();
        const std::int64_t key = object->id.key();
        std::erase_if(linkChanges, [&](const LinkChange& change) {
            return (change.firstEntity == root && change.firstKey == key)
                || (change.secondEntity == root && change.secondKey == key);
        });
        object->state = ManagedObject::State::Gone;
        identityMap.erase(object->id);
        object->context.reset();
        return;
    }
    // A stored row needs a DELETE, so the record joins the queue.
    case ManagedObject::State::Saved:
        object->state = ManagedObject::State::Deleted;
        pending.push_back(object);
        return;
    // Already queued by objectDidChange; changing the state makes save skip its update and write
    // the delete instead.
    case ManagedObject::State::Updated:
        object->state = ManagedObject::State::Deleted;
        return;
    case ManagedObject::State::Deleted:
    case ManagedObject::State::Gone:
        return;
    }
}

// True when any of the three queues holds work; save returns at once when none does.
bool ManagedObjectContext::hasChanges() const
{
    return !pending.empty() || !linkChanges.empty() || !ownWrites.empty();
}

// Writes run inside save's transaction after all record writes; they are cleared only after a
// successful commit and kept after a failure.
void ManagedObjectContext::writeWithNextSave(StoreWrite write)
{
    ownWrites.push_back(std::move(write));
}

void ManagedObjectContext::objectDidChange(ManagedObject& object)
{
    // Only a Saved record moves to Updated and is queued, so an edited record is queued once;
    // inserted records are written whole at insert time and deleted ones stay deleted.
    if (object.state != ManagedObject::State::Saved) {
        return;
    }
    object.state = ManagedObject::State::Updated;
    pending.push_back(object.shared_from_this());
}

std::shared_ptr<ManagedObject> ManagedObjectContext::registered(const ManagedObjectID& id) const
{
    const auto found = identityMap.find(id);
    // Entries are weak, so a freed object yields null and its row is read again on the next
    // request.
    return found == identityMap.end() ? nullptr : found->second.lock();
}

void ManagedObjectContext::registerObject(const std::shared_ptr<ManagedObject>& object)
{
    // Freed entries are swept only when the map reaches the threshold, which then becomes twice
    // the survivors but at least 1024. Example: 300 alive after a sweep gives 1024; 900 alive
    // gives 1800.
    if (identityMap.size() >= sweepThreshold) {
        std::erase_if(identityMap, [](const auto& entry) { return entry.second.expired(); });
        sweepThreshold = std::max<std::size_t>(1024, identityMap.size() * 2);
    }
    identityMap[object->id] = object;
}

std::int64_t ManagedObjectContext::nextKey(const EntityDescription& root)
{
    // The first call for a root reads the largest stored key; later keys are counted in memory.
    // Example: max key 41 returns 42, then 43. Keys are never handed out twice, even for inserts
    // that were deleted before saving; without a store keys start at 1.
    auto found = nextKeys.find(&root);
    if (found == nextKeys.end()) {
        std::int64_t next = 1;
        if (store) {
            SqliteStatement statement =
                store->database().prepare("SELECT max(" + keyColumn() + ") FROM " + QueryCompiler::quote(root.name()));
            if (statement.step() == SqliteStatement::StepResult::Row) {
                next = statement.columnInteger(0) + 1;
            }
        }
        found = nextKeys.emplace(&root, next).first;
    }
    return found->second++;
}

// Builds, once per root table, the column list, the select-by-key query, per-entity insert and
// update SQL with column-to-field maps, and the delete statements; the cache lasts until
// releaseStore.
const ManagedObjectContext::TableLayout& ManagedObjectContext::layout(const EntityDescription& root)
{
    auto found = layouts.find(&root);
    if (found != layouts.end()) {
        return found->second;
    }

    const ManagedObjectModel& model = store->model();
    TableLayout table;
    for (const auto& column : model.tableColumns(root)) {
        table.columns.push_back(column.name);
    }
    // Result column 0 is the key, so table.columns[i] comes back as column i + 1, which
    // materialize relies on.
    std::string select = "SELECT " + keyColumn();
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        select += ", " + QueryCompiler::quote(table.columns[i]);
        // Only families record the entity-name column; materialize reads the concrete entity from
        // it.
        if (table.columns[i] == ManagedObjectModel::kEntityColumn && root.isInFamily()) {
            table.entityColumn = i;
        }
    }
    table.selectByKeySql = select + " FROM " + QueryCompiler::quote(root.name()) + " WHERE " + keyColumn() + " = ?";

    for (const EntityDescription* entity : root.selfAndDescendants()) {
        EntityLayout entityLayout;
        for (const std::string& column : table.columns) {
            // For each table column, the index of the entity's attribute or to-one relationship of
            // that name, if any, so materialize fills only fields this entity has.
            entityLayout.attributeOfColumn.push_back(entity->attributeIndex(column));
            entityLayout.toOneOfColumn.push_back(entity->toOneIndex(column));
        }
        // Placeholder order is key, entity name for families, attributes in declared order, then
        // to-one relationships: the order writeInsert and bindRecord bind.
        std::string names = keyColumn();
        std::string marks = "?";
        std::string assignments;
        if (root.isInFamily()) {
            names += ", " + QueryCompiler::quote(ManagedObjectModel::kEntityColumn);
            marks += ", ?";
        }
        auto addColumn = [&](const std::string& name) {
            names += ", " + QueryCompiler::quote(name);
            marks += ", ?";
            assignments += (assignments.empty() ? "" : ", ") + QueryCompiler::quote(name) + " = ?";
        };
        for (const auto& attribute : entity->attributes()) {
            addColumn(attribute.name);
        }
        for (const auto* relationship : entity->toOneRelationships()) {
            addColumn(relationship->name);
        }
        entityLayout.insertSql =
            "INSERT INTO " + QueryCompiler::quote(root.name()) + " (" + names + ") VALUES (" + marks + ")";
        // An entity with no attributes and no to-ones gets no update SQL, and writeUpdate treats
        // that as nothing to write. The key is the last parameter, after the assignments.
        if (!assignments.empty()) {
            entityLayout.updateSql = "UPDATE " + QueryCompiler::quote(root.name()) + " SET " + assignments + " WHERE "
                + keyColumn() + " = ?";
        }
        table.entities.emplace(entity, std::move(entityLayout));
    }

    // The row itself goes first, then every column elsewhere referring to it is set to NULL and
    // its join rows are removed; each statement takes the key as its only parameter.
    table.deleteSql.push_back("DELETE FROM " + QueryCompiler::quote(root.name()) + " WHERE " + keyColumn() + " = ?");
    // Nothing may keep pointing at a deleted row: a later row could reuse its key.
    for (const auto& reference : model.referencesTo(root)) {
        const std::string column = QueryCompiler::quote(reference.column);
        table.deleteSql.push_back("UPDATE " + QueryCompiler::quote(reference.table->name()) + " SET " + column
                                  + " = NULL WHERE " + column + " = ?");
    }
    // A join table whose both sides are this root gets both statements.
    for (const auto& join : model.joinTables()) {
        if (join.leftEntity == &root) {
            table.deleteSql.push_back("DELETE FROM " + QueryCompiler::quote(join.name) + " WHERE "
                                      + QueryCompiler::quote(join.leftColumn) + " = ?");
        }
        if (join.rightEntity == &root) {
            table.deleteSql.push_back("DELETE FROM " + QueryCompiler::quote(join.name) + " WHERE "
                                      + QueryCompiler::quote(join.rightColumn) + " = ?");
        }
    }
    return layouts.emplace(&root, std::move(table)).first->second;
}

// The row must come from a select whose first column is the key, followed by the layout's columns.
// A live object wins over the row, so unsaved edits are never overwritten by stored values.
std::shared_ptr<ManagedObject> ManagedObjectContext::materialize(const EntityDescription& root, SqliteStatement& row)
{
    const ManagedObjectID id(&root, row.columnInteger(0));
    if (auto live = registered(id)) {
        return live;
    }

    const TableLayout& table = layout(root);
    const EntityDescription* entity = &root;
    if (table.entityColumn) {
        // Offset by one because column 0 holds the key.
        const auto name = row.columnText(static_cast<int>(*table.entityColumn) + 1);
        const EntityDescription* named = name ? store->model().entity(*name) : nullptr;
        // A row naming no entity, an unknown one, one outside the family or an abstract one is
        // logged and yields null; fetches skip it.
        if (!named || !named->isKindOf(root) || named->isAbstract()) {
            spdlog::error("The row {} of {} names the unknown entity {}", id.key(), root.name(), name.value_or("nil"));
            return nullptr;
        }
        entity = named;
    }
    const EntityLayout& entityLayout = table.entities.at(entity);
    auto object = entity->newInstance();
    object->attach(*entity, shared_from_this(), id);
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const int column = static_cast<int>(i) + 1;
        // Attributes take the stored value; to-one columns keep only the target key, so no target
        // is loaded here, and NULL leaves the key unset.
        if (const auto attribute = entityLayout.attributeOfColumn[i]) {
            object->values[*attribute] = row.columnValue(column);
        } else if (const auto toOne = entityLayout.toOneOfColumn[i]) {
            if (!row.columnIsNull(column)) {
                object->toOneKeys[*toOne] = row.columnInteger(column);
            }
        }
    }
    registerObject(object);
    return object;
}

std::shared_ptr<ManagedObject> ManagedObjectContext::objectWithID(const ManagedObjectID& id)
{
    if (!id.isValid()) {
        return nullptr;
    }
    if (auto live = registered(id)) {
        // A live record marked deleted reads as missing even though its row still exists until
        // save.
        return live->isDeleted() ? nullptr : live;
    }
    if (!store) {
        return nullptr;
    }
    // Only ids of this context's model can be read (ids of a discarded context
    // name entities this model does not know).
    const auto& entities = store->model().entities();
    // Ids always name a root entity, as insertNewObject and materialize build them, and layouts
    // are per root table, so ids naming a sub-entity are refused.
    if (std::find(entities.begin(), entities.end(), id.entity()) == entities.end() || id.entity()->parent()) {
        return nullptr;
    }
    auto statement = store->database().cachedStatement(layout(*id.entity()).selectByKeySql);
    if (!statement.isValid()) {
        return nullptr;
    }
    statement->bindInteger(1, id.key());
    // No row, or a failed step, reads as missing.
    if (statement->step() != SqliteStatement::StepResult::Row) {
        return nullptr;
    }
    return materialize(*id.entity(), *statement);
}

std::shared_ptr<ManagedObject> ManagedObjectContext::resolve(const ManagedObjectID& id)
{
    return objectWithID(id);
}

// ---------------------------------------------------------------------------
// Relationships

ManagedObjectContext::Objects ManagedObjectContext::membersOf(const ManagedObject& object,
                                                              const EntityDescription::Relationship& relationship)
{
    // A to-many relationship is found through its inverse to-one: destination records whose
    // inverse equals this id. Going through executeFetchRequest counts unsaved inserts, edits and
    // deletes too.
    if (relationship.kind == RelationshipKind::ToMany) {
        FetchRequest request;
        request.entityName = relationship.destination->name();
        request.predicate =
            Predicate::comparison(relationship.inverseName, Predicate::Operator::Equal, StoreValue(object.objectID()));
        return executeFetchRequest(request).value_or(Objects());
    }
    if (!store) {
        return {};
    }
    // Other relationships read the join table; the set drops duplicates and orders keys ascending,
    // so members return in key order.
    std::set<std::int64_t> keys;
    auto statement =
        store->database().cachedStatement("SELECT " + QueryCompiler::quote(relationship.otherColumn) + " FROM "
                                          + QueryCompiler::quote(relationship.joinTable) + " WHERE "
                                          + QueryCompiler::quote(relationship.ownColumn) + " = ?");
    if (statement.isValid()) {
        statement->bindInteger(1, object.objectID().key());
        while (statement->step() == SqliteStatement::StepResult::Row) {
            keys.insert(statement->columnInteger(0));
        }
    }
    const auto* ownRoot = &object.entity().root();
    // Waiting link changes are replayed in order over the stored keys, so the latest change to a
    // pair wins. Example: stored {3, 5}, add 7, remove 3 gives {5, 7}. A change matches from
    // either side because one made from the other record stores this one as second.
    for (const LinkChange& change : linkChanges) {
        if (change.table != relationship.joinTable) {
            continue;
        }
        std::optional<std::int64_t> other;
        if (change.firstColumn == relationship.ownColumn && change.firstEntity == ownRoot
            && change.firstKey == object.objectID().key()) {
            other = change.secondKey;
        } else if (change.secondColumn == relationship.ownColumn && change.secondEntity == ownRoot
                   && change.secondKey == object.objectID().key()) {
            other = change.firstKey;
        }
        if (!other) {
            continue;
        }
        if (change.add) {
            keys.insert(*other);
        } else {
            keys.erase(*other);
        }
    }
    Objects members;
    for (const std::int64_t key : keys) {
        // Keys whose record is missing or deleted are left out.
        if (auto member = objectWithID(ManagedObjectID(&relationship.destination->root(), key))) {
            members.push_back(std::move(member));
        }
    }
    return members;
}

bool ManagedObjectContext::changeLink(ManagedObject& object, const EntityDescription::Relationship& relationship,
                                      ManagedObject& other, bool add)
{
    // Links to the wrong kind of record, to another context's record or between deleted records
    // are logged and refused; nothing is queued.
    if (!other.entity().isKindOf(*relationship.destination) || other.context.lock().get() != this || object.isDeleted()
        || other.isDeleted()) {
        spdlog::error("Cannot link {} to that record through {}", object.entity().name(), relationship.name);
        return false;
    }
    // One join-table row to add or remove: the own column holds this record's key, the other
    // column the target's. Changes are not merged; save writes each in order.
    LinkChange change;
    change.table = relationship.joinTable;
    change.firstColumn = relationship.ownColumn;
    change.firstEntity = &object.entity().root();
    change.firstKey = object.objectID().key();
    change.secondColumn = relationship.otherColumn;
    change.secondEntity = &other.entity().root();
    change.secondKey = other.objectID().key();
    change.add = add;
    linkChanges.push_back(std::move(change));
    return true;
}

// ---------------------------------------------------------------------------
// Fetches

bool ManagedObjectContext::bindAll(SqliteStatement& statement, const std::vector<StoreValue>& parameters)
{
    // Parameters bind from index 1; the first failed bind stops and fails the whole call.
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (!statement.bindValue(static_cast<int>(i) + 1, parameters[i])) {
            return false;
        }
    }
    return true;
}

// Waiting records of the entity or its sub-entities; deleted ones are included only on request.
ManagedObjectContext::Objects ManagedObjectContext::pendingMatches(const EntityDescription& entity,
                                                                   bool includeDeleted) const
{
    Objects matches;
    for (const auto& object : pending) {
        if (!object->entity().isKindOf(entity)) {
            continue;
        }
        if (object->state == ManagedObject::State::Deleted && !includeDeleted) {
            continue;
        }
        matches.push_back(object);
    }
    return matches;
}

// Sort values are read once per object before sorting. Descriptors decide in order, and full ties
// fall back to key order. Example: ascending by name, two "Ann" records with keys 4 and 2 come out
// 2 then 4.
void ManagedObjectContext::sortObjects(Objects& objects, const std::vector<SortDescriptor>& sorts) const
{
    std::vector<std::pair<std::vector<StoreValue>, std::shared_ptr<ManagedObject>>> keyed;
    keyed.reserve(objects.size());
    for (auto& object : objects) {
        std::vector<StoreValue> keys;
        for (const SortDescriptor& sort : sorts) {
            keys.push_back(object->valueForKeyPath(sort.keyPath()));
        }
        keyed.emplace_back(std::move(keys), std::move(object));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [&sorts](const auto& a, const auto& b) {
        for (std::size_t i = 0; i < sorts.size(); ++i) {
            const int order = a.first[i].compare(b.first[i]);
            if (order != 0) {
                return sorts[i].ascending() ? order < 0 : order > 0;
            }
        }
        return a.second->objectID().key() < b.second->objectID().key();
    });
    objects.clear();
    for (auto& entry : keyed) {
        objects.push_back(std::move(entry.second));
    }
}

const EntityDescription* ManagedObjectContext::entityForFetch(const std::string& entityName, std::string* error) const
{
    if (!store) {
        setError(error, "the context has no store");
        return nullptr;
    }
    const EntityDescription* entity = store->model().entity(entityName);
    if (!entity) {
        setError(error, "unknown entity " + entityName);
    }
    return entity;
}

std::optional<ManagedObjectContext::Objects> ManagedObjectContext::executeFetchRequest(const FetchRequest& request,
                                                                                       std::string* error)
{
    const EntityDescription* entity = entityForFetch(request.entityName, error);
    if (!entity) {
        return std::nullopt;
    }
    // Deleted records are included here so they count toward the extra SQL rows below.
    const Objects pendingHere = pendingMatches(*entity, true);
    // Saved rows with pending changes are judged in memory below, so ask SQL
    // for enough rows to make up for those it may return and we drop.
    std::size_t judgedInMemory = 0;
    for (const auto& object : pendingHere) {
        judgedInMemory += object->state != ManagedObject::State::Inserted ? 1 : 0;
    }
    // Example: limit 10 with 3 updated or deleted saved records waiting asks SQL for 13, since up
    // to 3 returned rows may be dropped. Inserted records are never in the SQL result, so they do
    // not count; a limit of 0 means none.
    const std::size_t sqlLimit = request.fetchLimit == 0 ? 0 : request.fetchLimit + judgedInMemory;

    QueryCompiler compiler(store->model(), *entity);
    const auto query = compiler.objectQuery(request.predicate, request.sortDescriptors, sqlLimit, error);
    if (!query) {
        return std::nullopt;
    }
    auto statement = store->database().cachedStatement(query->sql, error);
    if (!statement.isValid() || !bindAll(*statement, query->parameters)) {
        setError(error, "could not fetch " + entity->name() + ": " + store->database().errorMessage());
        return std::nullopt;
    }
    Objects results;
    for (;;) {
        const auto step = statement->step();
        if (step == SqliteStatement::StepResult::Done) {
            break;
        }
        if (step == SqliteStatement::StepResult::Error) {
            setError(error, "could not fetch " + entity->name() + ": " + statement->errorMessage());
            return std::nullopt;
        }
        auto object = materialize(entity->root(), *statement);
        // Only Saved objects are kept from SQL; waiting ones are judged in memory below so their
        // out-of-date stored values decide nothing, and unreadable rows are skipped.
        if (!object || object->state != ManagedObject::State::Saved) {
            continue;
        }
        results.push_back(std::move(object));
    }
    // With nothing waiting, SQL has already sorted and limited the result.
    if (pendingHere.empty()) {
        return results;
    }

    for (const auto& object : pendingHere) {
        if (object->state == ManagedObject::State::Deleted) {
            continue;
        }
        // Waiting records are matched by evaluating the predicate in memory; the whole list is
        // then sorted again in memory and cut to the limit, so SQL's ordering of saved rows does
        // not survive.
        if (!request.predicate || request.predicate->evaluate(*object)) {
            results.push_back(object);
        }
    }
    sortObjects(results, request.sortDescriptors);
    if (request.fetchLimit > 0 && results.size() > request.fetchLimit) {
        results.resize(request.fetchLimit);
    }
    return results;
}

std::optional<std::size_t> ManagedObjectContext::countForFetchRequest(const FetchRequest& request, std::string* error)
{
    const EntityDescription* entity = entityForFetch(request.entityName, error);
    if (!entity) {
        return std::nullopt;
    }
    const Objects pendingHere = pendingMatches(*entity, true);
    QueryCompiler compiler(store->model(), *entity);
    // With nothing waiting, a SQL count suffices; otherwise keys are read so rows whose live
    // record is waiting can be left to the in-memory count below.
    const auto query = pendingHere.empty() ? compiler.countQuery(request.predicate, error)
                                           : compiler.keyQuery(request.predicate, error);
    if (!query) {
        return std::nullopt;
    }
    auto statement = store->database().cachedStatement(query->sql, error);
    if (!statement.isValid() || !bindAll(*statement, query->parameters)) {
        setError(error, "could not count " + entity->name() + ": " + store->database().errorMessage());
        return std::nullopt;
    }
    std::size_t count = 0;
    for (;;) {
        const auto step = statement->step();
        if (step == SqliteStatement::StepResult::Done) {
            break;
        }
        if (step == SqliteStatement::StepResult::Error) {
            setError(error, "could not count " + entity->name() + ": " + statement->errorMessage());
            return std::nullopt;
        }
        if (pendingHere.empty()) {
            // The count query answers with a single row.
            return static_cast<std::size_t>(statement->columnInteger(0));
        }
        const auto live = registered(ManagedObjectID(&entity->root(), statement->columnInteger(0)));
        // Rows with no live object are counted as stored; rows of waiting records are skipped here
        // and judged below.
        if (!live || live->state == ManagedObject::State::Saved) {
            ++count;
        }
    }
    for (const auto& object : pendingHere) {
        if (object->state != ManagedObject::State::Deleted
            && (!request.predicate || request.predicate->evaluate(*object))) {
            ++count;
        }
    }
    return count;
}

// Reads the store only: waiting inserts, edits and deletes are not reflected in the rows.
std::optional<std::vector<DictionaryFetchRequest::Row>>
ManagedObjectContext::executeDictionaryFetchRequest(const DictionaryFetchRequest& request, std::string* error)
{
    const EntityDescription* entity = entityForFetch(request.entityName, error);
    if (!entity) {
        return std::nullopt;
    }
    QueryCompiler compiler(store->model(), *entity);
    const auto query = compiler.dictionaryQuery(request, error);
    if (!query) {
        return std::nullopt;
    }
    auto statement = store->database().cachedStatement(query->sql, error);
    if (!statement.isValid() || !bindAll(*statement, query->parameters)) {
        setError(error, "could not fetch " + entity->name() + ": " + store->database().errorMessage());
        return std::nullopt;
    }
    std::vector<DictionaryFetchRequest::Row> rows;
    for (;;) {
        const auto step = statement->step();
        if (step == SqliteStatement::StepResult::Done) {
            break;
        }
        if (step == SqliteStatement::StepResult::Error) {
            setError(error, "could not fetch " + entity->name() + ": " + statement->errorMessage());
            return std::nullopt;
        }
        DictionaryFetchRequest::Row row;
        for (std::size_t i = 0; i < request.propertiesToFetch.size(); ++i) {
            // Dictionary columns are numbered from 0, one per requested property.
            StoreValue value = statement->columnValue(static_cast<int>(i));
            // Columns the compiler marks as object columns hold a key, turned into an id naming
            // the given entity; NULL stays null.
            if (query->objectColumns[i] && !value.isNull()) {
                value = StoreValue(ManagedObjectID(query->objectColumns[i], value.integerValue()));
            }
            row.emplace(request.propertiesToFetch[i].name, std::move(value));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<ManagedObjectContext::Objects>
ManagedObjectContext::objectsWithObjectIDs(const std::vector<ManagedObjectID>& ids)
{
    // An empty id list yields nullopt, not an empty list; ids that cannot be found are left out
    // without error.
    if (ids.empty()) {
        return std::nullopt;
    }
    Objects objects;
    performBlockAndWait([&] {
        for (const ManagedObjectID& id : ids) {
            if (auto object = objectWithID(id)) {
                objects.push_back(std::move(object));
            }
        }
    });
    return objects;
}

std::optional<ManagedObjectContext::Objects>
ManagedObjectContext::objectsWithObjectIDs(const std::vector<ManagedObjectID>& ids,
                                           const std::vector<SortDescriptor>& sorts, std::int64_t limit)
{
    auto objects = objectsWithObjectIDs(ids);
    if (!objects) {
        return std::nullopt;
    }
    // Without descriptors the order of the ids is kept; a limit of 0 or below means none.
    if (!sorts.empty()) {
        sortObjects(*objects, sorts);
    }
    if (limit > 0 && objects->size() > static_cast<std::size_t>(limit)) {
        objects->resize(static_cast<std::size_t>(limit));
    }
    return objects;
}

std::optional<ManagedObjectContext::Objects>
ManagedObjectContext::objectsWithObjectIDs(const std::vector<ManagedObjectID>& ids, const SortDescriptor& sort,
                                           std::int64_t limit)
{
    return objectsWithObjectIDs(ids, std::vector<SortDescriptor>{sort}, limit);
}

// ---------------------------------------------------------------------------
// Saving

void ManagedObjectContext::bindRecord(SqliteStatement& statement, ManagedObject& object, int firstIndex)
{
    // Binds attribute values in declared order, then to-one keys, matching the column order of
    // insertSql and updateSql.
    int index = firstIndex;
    for (const StoreValue& value : object.values) {
        statement.bindValue(index++, value);
    }
    const auto& toOnes = object.entity().toOneRelationships();
    for (std::size_t i = 0; i < toOnes.size(); ++i) {
        const auto& key = object.toOneKeys[i];
        bool present = key.has_value();
        if (present) {
            // A to-one target that is live and marked deleted is bound as NULL, so the stored row
            // does not point at a row this save removes; targets not in memory are bound as they
            // are.
            const auto target = registered(ManagedObjectID(&toOnes[i]->destination->root(), *key));
            present = !(target && target->isDeleted());
        }
        if (present) {
            statement.bindInteger(index++, *key);
        } else {
            statement.bindNull(index++);
        }
    }
}

bool ManagedObjectContext::writeInsert(ManagedObject& object, std::string* error)
{
    const auto& root = object.entity().root();
    const EntityLayout& entityLayout = layout(root).entities.at(&object.entity());
    auto statement = store->database().cachedStatement(entityLayout.insertSql, error);
    if (!statement.isValid()) {
        return false;
    }
    int index = 1;
    // Example: for a family root, the key binds at 1, the entity name at 2 and the record from 3;
    // outside families the record starts at 2.
    statement->bindInteger(index++, object.id.key());
    if (root.isInFamily()) {
        statement->bindText(index++, object.entity().name());
    }
    bindRecord(*statement, object, index);
    if (!statement->execute()) {
        setError(error, "could not insert into " + root.name() + ": " + statement->errorMessage());
        return false;
    }
    return true;
}

bool ManagedObjectContext::writeUpdate(ManagedObject& object, std::string* error)
{
    const auto& root = object.entity().root();
    const EntityLayout& entityLayout = layout(root).entities.at(&object.entity());
    // Nothing to update counts as success.
    if (entityLayout.updateSql.empty()) {
        return true;
    }
    auto statement = store->database().cachedStatement(entityLayout.updateSql, error);
    if (!statement.isValid()) {
        return false;
    }
    bindRecord(*statement, object, 1);
    // The key binds after every assignment. Example: 3 attributes and 1 to-one place it at 5.
    statement->bindInteger(static_cast<int>(object.values.size() + object.toOneKeys.size()) + 1, object.id.key());
    if (!statement->execute()) {
        setError(error, "could not update " + root.name() + ": " + statement->errorMessage());
        return false;
    }
    return true;
}

bool ManagedObjectContext::writeDelete(ManagedObject& object, std::string* error)
{
    const auto& root = object.entity().root();
    // Each statement binds the same key; the first failure stops the rest and fails the delete.
    for (const std::string& sql : layout(root).deleteSql) {
        auto statement = store->database().cachedStatement(sql, error);
        if (!statement.isValid()) {
            return false;
        }
        statement->bindInteger(1, object.id.key());
        if (!statement->execute()) {
            setError(error, "could not delete from " + root.name() + ": " + statement->errorMessage());
            return false;
        }
    }
    return true;
}

bool ManagedObjectContext::writeLinkChange(const LinkChange& change, std::string* error)
{
    const std::string table = QueryCompiler::quote(change.table);
    const std::string first = QueryCompiler::quote(change.firstColumn);
    const std::string second = QueryCompiler::quote(change.secondColumn);
    // Adding writes one join row for the pair; removing deletes every row holding that pair.
    const std::string sql = change.add
        ? "INSERT OR IGNORE INTO " + table + " (" + first + ", " + second + ") VALUES (?, ?)"
        : "DELETE FROM " + table + " WHERE " + first + " = ? AND " + second + " = ?";
    auto statement = store->database().cachedStatement(sql, error);
    if (!statement.isValid()) {
        return false;
    }
    statement->bindInteger(1, change.firstKey);
    statement->bindInteger(2, change.secondKey);
    if (!statement->execute()) {
        setError(error, "could not change the links of " + change.table + ": " + statement->errorMessage());
        return false;
    }
    return true;
}

// Writes every waiting change in one transaction; on failure everything stays queued so the next
// call tries the same work, and the reason goes to error or, when none is asked for, to the log.
bool ManagedObjectContext::save(std::string* error)
{
    if (!hasChanges()) {
        return true;
    }
    std::string reason;
    auto fail = [&](const std::string& why) {
        // A caller that asks for the reason says it in its own words; a
        // second line here would only repeat it.
        if (!error) {
            spdlog::error("Could not save the object store: {}", why);
        }
        setError(error, why);
        return false;
    };
    if (!store) {
        return fail("the context has no store");
    }
    SqliteDatabase& database = store->database();
    std::vector<ManagedObjectID> deletedIds;
    bool diskFull = false;
    // One attempt is one transaction: BEGIN IMMEDIATE takes the write lock up front. Inserts go
    // first so updates and link rows can refer to new rows; deletes follow link changes so their
    // join-row cleanup also removes links added in this save. The first failure skips every later
    // write and rolls back.
    const auto attempt = [&] {
        // Reset per attempt so a retry does not repeat ids or keep an old disk-full flag.
        deletedIds.clear();
        diskFull = false;
        if (!database.execute("BEGIN IMMEDIATE", &reason)) {
            return false;
        }
        bool written = true;
        for (const auto& object : pending) {
            if (written && object->state == ManagedObject::State::Inserted) {
                written = writeInsert(*object, &reason);
            }
        }
        for (const auto& object : pending) {
            if (written && object->state == ManagedObject::State::Updated) {
                written = writeUpdate(*object, &reason);
            }
        }
        for (const LinkChange& change : linkChanges) {
            if (written) {
                written = writeLinkChange(change, &reason);
            }
        }
        for (const auto& object : pending) {
            if (written && object->state == ManagedObject::State::Deleted) {
                written = writeDelete(*object, &reason);
                deletedIds.push_back(object->id);
            }
        }
        for (const StoreWrite& write : ownWrites) {
            if (written) {
                written = write(database, &reason);
            }
        }
        if (written && database.execute("COMMIT", &reason)) {
            return true;
        }
        // Asked before the rollback, which clears the connection's error.
        diskFull = database.isDiskFull();
        database.execute("ROLLBACK");
        return false;
    };
    bool saved = attempt();
    // The room the store holds goes to the save, a step at a time, until it fits.
    while (!saved && diskFull && store->giveRoomToSave()) {
        saved = attempt();
    }
    const std::filesystem::path file = database.filePath();
    // Example: 3 waiting records and 1 link change report 4 × 512 = 2048 bytes needed.
    const std::uintmax_t neededBytes = (pending.size() + linkChanges.size()) * kEstimatedRowBytes;
    if (!saved) {
        if (diskFull) {
            // The changes stay pending: the next save writes them once space returns.
            DiskSpace::reportFull(file, neededBytes);
            return fail("the disk is full (" + reason + "); the changes wait for the next save");
        }
        return fail(reason);
    }
    // A store with no file path skips disk reporting.
    if (!file.empty()) {
        store->holdRoomForSaves();
        // Saved, but into the room held for the store: the disk is still
        // full, and the room runs out.
        if (store->isSavingIntoHeldRoom()) {
            DiskSpace::reportFull(file, neededBytes);
        } else {
            DiskSpace::reportWritten(file);
        }
    }

    // Only after a commit: deleted records become Gone, leave the identity map and are detached;
    // every other waiting record becomes Saved.
    for (const auto& object : pending) {
        if (object->state == ManagedObject::State::Deleted) {
            object->state = ManagedObject::State::Gone;
            identityMap.erase(object->id);
            object->context.reset();
        } else {
            object->state = ManagedObject::State::Saved;
        }
    }
    pending.clear();
    linkChanges.clear();
    ownWrites.clear();
    if (!deletedIds.empty()) {
        // Live records that pointed at a deleted row now point nowhere, as the
        // stored rows do.
        const std::set<std::pair<const EntityDescription*, std::int64_t>> gone = [&] {
            std::set<std::pair<const EntityDescription*, std::int64_t>> keys;
            for (const auto& id : deletedIds) {
                keys.emplace(id.entity(), id.key());
            }
            return keys;
        }();
        for (const auto& entry : identityMap) {
            auto object = entry.second.lock();
            if (!object) {
                continue;
            }
            const auto& toOnes = object->entity().toOneRelationships();
            for (std::size_t i = 0; i < toOnes.size(); ++i) {
                const auto& key = object->toOneKeys[i];
                // To-one targets are matched by the destination's root, since ids always name the
                // root.
                if (key && gone.count({&toOnes[i]->destination->root(), *key})) {
                    object->toOneKeys[i].reset();
                }
            }
        }
    }
    return true;
}

} // namespace quorvane
