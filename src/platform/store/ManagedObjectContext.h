#pragma once
// The object context over a PersistentStore: one live record per row (an
// identity map); changes stay in memory until save writes them all in one
// SQLite transaction. Object fetches see unsaved records, dictionary fetches
// (aggregates, projections) saved rows only. Main-queue type: performBlock
// queues on the MainQueue. CoreDataStore owns the game's one context.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/store/DictionaryFetchRequest.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ManagedObjectID.h"

namespace quorvane {

class PersistentStore;
class SqliteDatabase;
class SqliteStatement;

class ManagedObjectContext : public std::enable_shared_from_this<ManagedObjectContext> {
public:
    enum class ConcurrencyType { MainQueue };
    using Objects = std::vector<std::shared_ptr<ManagedObject>>;

    // A null store gives a context whose fetches and saves fail (logged).
    static std::shared_ptr<ManagedObjectContext> create(std::shared_ptr<PersistentStore> store,
                                                        ConcurrencyType type = ConcurrencyType::MainQueue);
    ~ManagedObjectContext();
    ManagedObjectContext(const ManagedObjectContext&) = delete;
    ManagedObjectContext& operator=(const ManagedObjectContext&) = delete;

    // The context registered for the entity classes' class-level operations
    // when they are given no context.
    static std::shared_ptr<ManagedObjectContext> defaultContext();
    static void setDefaultContext(std::shared_ptr<ManagedObjectContext> context);

    const std::shared_ptr<PersistentStore>& persistentStore() const { return store; }
    // Lets go of the store and forgets every record and pending change, for an
    // owner that throws the store away; later fetches and saves fail.
    void releaseStore();
    ConcurrencyType concurrencyType() const { return type; }

    // Runs the block now, on the calling (main) thread; blocks may nest.
    void performBlockAndWait(const std::function<void()>& block);
    // Queues the block on the main queue; it runs after the caller returns.
    void performBlock(std::function<void()> block);

    // A new record of the entity (its class from the model), inserted but
    // not saved; null for an unknown or abstract entity.
    std::shared_ptr<ManagedObject> insertNewObject(std::string_view entityName);
    void deleteObject(const std::shared_ptr<ManagedObject>& object);
    bool hasChanges() const;
    // Writes every pending change in one transaction. On failure nothing is
    // written, the reason is logged (and returned) and the changes stay
    // pending.
    bool save(std::string* error = nullptr);
    // A write of the caller's own that must share the next save's
    // transaction (a record that cannot be separated from the rows it
    // speaks of); kept, like the changes, until a save succeeds.
    using StoreWrite = std::function<bool(SqliteDatabase& database, std::string* error)>;
    void writeWithNextSave(StoreWrite write);

    // Records of the entity and its kinds; nullopt (with the reason) when the
    // request is invalid or the store cannot answer.
    std::optional<Objects> executeFetchRequest(const FetchRequest& request, std::string* error = nullptr);
    std::optional<std::size_t> countForFetchRequest(const FetchRequest& request, std::string* error = nullptr);
    std::optional<std::vector<DictionaryFetchRequest::Row>>
    executeDictionaryFetchRequest(const DictionaryFetchRequest& request, std::string* error = nullptr);

    // The record with the id: the live one when there is one, else read from
    // the store; null when its row is gone or it was deleted.
    std::shared_ptr<ManagedObject> objectWithID(const ManagedObjectID& id);
    // The record for each id in list order, skipping null markers (invalid
    // ids) and rows that no longer exist; nullopt for an empty list.
    std::optional<Objects> objectsWithObjectIDs(const std::vector<ManagedObjectID>& ids);
    // As above, sorted by the descriptors and, when `limit` is above 0, cut
    // to the first `limit`.
    std::optional<Objects> objectsWithObjectIDs(const std::vector<ManagedObjectID>& ids,
                                                const std::vector<SortDescriptor>& sorts, std::int64_t limit);
    std::optional<Objects> objectsWithObjectIDs(const std::vector<ManagedObjectID>& ids, const SortDescriptor& sort,
                                                std::int64_t limit);

private:
    friend class ManagedObject;

    // The entity a fetch names; null with `error` set when there is no store
    // or no such entity.
    const EntityDescription* entityForFetch(const std::string& entityName, std::string* error) const;

    // Where each selected column of a table lands in a record of an entity.
    struct EntityLayout {
        std::vector<std::optional<std::size_t>> attributeOfColumn;
        std::vector<std::optional<std::size_t>> toOneOfColumn;
        std::string insertSql;
        std::string updateSql;
    };
    struct TableLayout {
        std::vector<std::string> columns;
        std::optional<std::size_t> entityColumn;
        std::string selectByKeySql;
        // Deleting a row: the row itself, then every key and link that
        // points to it; each statement takes the row key.
        std::vector<std::string> deleteSql;
        std::map<const EntityDescription*, EntityLayout> entities;
    };
    struct LinkChange {
        std::string table;
        std::string firstColumn;
        const EntityDescription* firstEntity = nullptr;
        std::int64_t firstKey = 0;
        std::string secondColumn;
        const EntityDescription* secondEntity = nullptr;
        std::int64_t secondKey = 0;
        bool add = true;
    };

    ManagedObjectContext(std::shared_ptr<PersistentStore> store, ConcurrencyType type);

    // Called by records.
    void objectDidChange(ManagedObject& object);
    std::shared_ptr<ManagedObject> resolve(const ManagedObjectID& id);
    Objects membersOf(const ManagedObject& object, const EntityDescription::Relationship& relationship);
    bool changeLink(ManagedObject& object, const EntityDescription::Relationship& relationship, ManagedObject& other,
                    bool add);

    const TableLayout& layout(const EntityDescription& root);
    std::shared_ptr<ManagedObject> materialize(const EntityDescription& root, SqliteStatement& row);
    std::shared_ptr<ManagedObject> registered(const ManagedObjectID& id) const;
    void registerObject(const std::shared_ptr<ManagedObject>& object);
    std::int64_t nextKey(const EntityDescription& root);
    bool bindAll(SqliteStatement& statement, const std::vector<StoreValue>& parameters);
    // The pending records (inserted or changed) of the entity or its kinds.
    Objects pendingMatches(const EntityDescription& entity, bool includeDeleted) const;
    void sortObjects(Objects& objects, const std::vector<SortDescriptor>& sorts) const;

    bool writeInsert(ManagedObject& object, std::string* error);
    bool writeUpdate(ManagedObject& object, std::string* error);
    bool writeDelete(ManagedObject& object, std::string* error);
    bool writeLinkChange(const LinkChange& change, std::string* error);
    void bindRecord(SqliteStatement& statement, ManagedObject& object, int firstIndex);

    std::shared_ptr<PersistentStore> store;
    ConcurrencyType type;
    std::unordered_map<ManagedObjectID, std::weak_ptr<ManagedObject>, ManagedObjectIDHash> identityMap;
    std::size_t sweepThreshold = 1024;
    // Records with unsaved changes, in the order they were first touched.
    Objects pending;
    std::vector<LinkChange> linkChanges;
    std::vector<StoreWrite> ownWrites;
    std::map<const EntityDescription*, std::int64_t> nextKeys;
    std::map<const EntityDescription*, TableLayout> layouts;
};

} // namespace quorvane
