/*
 * Checks that typed attribute and relationship keys, joined by key(), give a KeyPath whose text is
 * the step names separated by dots, and that key() refuses at compile time to step through an
 * attribute or to take plain text as a step. A fixture then opens a WAL store over the shared test
 * model, inserts Owners and Items with entityIds, and fetches Items through such paths before and
 * after saving, so SQL matching and in-memory matching both read the same typed path.
 */
#include "platform/store/KeyPath.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StoreTestModel.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/PersistentStore.h"
#include "platform/store/SortDescriptor.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

// The test model's keys as a record class would declare them.
struct OwnerKeys {
    // Only each key's kind and its value type decide what key() accepts; the strings are the step
    // names that appear in the joined path.
    static constexpr AttributeKey<std::string> name{"name"};
    static constexpr AttributeKey<double> score{"score"};
    static constexpr RelationshipKey items{"items"};
};
struct ItemKeys {
    static constexpr AttributeKey<std::int32_t> rank{"rank"};
    static constexpr RelationshipKey owner{"owner"};
};

// True exactly when a call key(keys...) compiles for these argument types, so the asserts below
// test which calls exist, at compile time only.
template <class... Keys>
concept MakesAKeyPath = requires(const Keys&... keys) { key(keys...); };

// A misspelt or misplaced step is a compile error, not a failed fetch.
static_assert(MakesAKeyPath<RelationshipKey, AttributeKey<std::string>>);
// Relationship steps may repeat, to-one and to-many alike, as in owner.items.owner.
static_assert(MakesAKeyPath<RelationshipKey, RelationshipKey, RelationshipKey>);
static_assert(!MakesAKeyPath<AttributeKey<std::string>, RelationshipKey>, "nothing is followed through an attribute");
// An attribute may only end a path, so two attributes in a row are rejected as well.
static_assert(!MakesAKeyPath<RelationshipKey, AttributeKey<double>, AttributeKey<double>>);
static_assert(!MakesAKeyPath<RelationshipKey, const char*>, "a step of text is not a typed key");
static_assert(!MakesAKeyPath<RelationshipKey, std::string>);

TEST(KeyPathTest, TypedStepsJoinIntoTheTextPathTheStoreReads)
{
    // Each case pairs a typed path with the exact text the store must receive for it.
    const struct {
        const char* name;
        KeyPath typed;
        const char* path;
    } cases[] = {
        {"an attribute of the fetched entity", key(ItemKeys::rank), "rank"},
        {"a to-one compared with a record", key(ItemKeys::owner), "owner"},
        {"an attribute through a to-one", key(ItemKeys::owner, OwnerKeys::name), "owner.name"},
        {"three steps", key(ItemKeys::owner, OwnerKeys::items, ItemKeys::owner), "owner.items.owner"},
        {"four steps ending on an attribute", key(ItemKeys::owner, OwnerKeys::items, ItemKeys::owner, OwnerKeys::score),
         "owner.items.owner.score"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.typed.path(), c.path);
    }
    // A sort built from a typed path keeps the same text; false makes it descending.
    EXPECT_EQ(SortDescriptor(key(ItemKeys::owner, OwnerKeys::name), false).keyPath(), "owner.name");
}

class KeyPathFetchTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        std::string error;
        store = PersistentStore::open(documentsDirectory() / "keys.sqlite", storeTestModel(),
                                      PersistentStore::JournalMode::Wal, &error);
        ASSERT_TRUE(store) << error;
        context = ManagedObjectContext::create(store);
    }

    std::shared_ptr<ManagedObject> insert(const char* entity, std::int32_t entityId)
    {
        auto object = context->insertNewObject(entity);
        object->setValueForKey("entityId", entityId);
        return object;
    }

    // Fetches every matching Item with no sort and no limit, then sorts the ids so the comparison
    // does not depend on fetch order; a failed fetch is recorded and gives an empty list.
    std::vector<std::int64_t> idsOfItems(const Predicate& predicate)
    {
        std::string error;
        const auto found = context->executeFetchRequest({"Item", predicate, {}, 0}, &error);
        EXPECT_TRUE(found) << error;
        std::vector<std::int64_t> ids;
        for (const auto& object : found.value_or(ManagedObjectContext::Objects())) {
            ids.push_back(object->valueForKey("entityId").integerValue());
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    std::shared_ptr<PersistentStore> store;
    std::shared_ptr<ManagedObjectContext> context;
};

// Saved rows are matched in SQL, unsaved ones in memory: a path of typed
// keys must reach through the relationship both ways.
TEST_F(KeyPathFetchTest, ATypedPathReachesThroughRelationshipsInSqlAndInMemory)
{
    auto ann = insert("Owner", 1);
    ann->setValueForKey("name", "Ann");
    auto bob = insert("Owner", 2);
    bob->setValueForKey("name", "Bob");
    // Odd ids go to Ann and even ones to Bob, so items 1 and 3 are Ann's and items 2 and 4 are
    // Bob's.
    for (std::int32_t id = 1; id <= 4; ++id) {
        insert("Item", id)->setObjectForKey("owner", id % 2 == 1 ? ann : bob);
    }
    ASSERT_TRUE(context->save());
    {
        SCOPED_TRACE("saved rows");
        EXPECT_EQ(idsOfItems(key(ItemKeys::owner, OwnerKeys::name) == "Ann"), (std::vector<std::int64_t>{1, 3}));
        // Comparing the to-one with a record matches by that record itself, not by any of its
        // attributes.
        EXPECT_EQ(idsOfItems(key(ItemKeys::owner) == bob), (std::vector<std::int64_t>{2, 4}));
    }
    // Left unsaved, so each expected list gains one id only if unsaved rows are matched in memory
    // alongside the saved rows found by SQL.
    insert("Item", 5)->setObjectForKey("owner", ann);
    insert("Item", 6)->setObjectForKey("owner", bob);
    {
        SCOPED_TRACE("with unsaved rows");
        EXPECT_EQ(idsOfItems(key(ItemKeys::owner, OwnerKeys::name) == "Ann"), (std::vector<std::int64_t>{1, 3, 5}));
        EXPECT_EQ(idsOfItems(key(ItemKeys::owner) == bob), (std::vector<std::int64_t>{2, 4, 6}));
    }
}

} // namespace
} // namespace quorvane
