/*
 * Exercises a managed object context over a SQLite-backed persistent store built from the shared
 * test model: values written and read back, one live object per row, predicates that must pick the
 * same rows whether judged by SQL or in memory, saves that fail as a whole, deletes, family
 * fetches, many-to-many links, lists of object IDs, rejected requests, block scheduling and a
 * released store. The fixture's reopen drops the context and store and opens both again on the
 * same file, so anything checked after it came from the file; dump reads every table through a
 * connection of its own.
 */
#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "StoreTestModel.h"
#include "platform/foundation/MainQueue.h"
#include "platform/store/KeyPath.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/PersistentStore.h"
#include "platform/store/SqliteDatabase.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

using Objects = ManagedObjectContext::Objects;

class ManagedObjectContextTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        path = documentsDirectory() / "test.sqlite";
        model = storeTestModel();
        reopen();
    }

    void reopen()
    {
        // The context is dropped before the store it was made from, then both are made again in
        // the reverse order.
        context.reset();
        store.reset();
        std::string error;
        store = PersistentStore::open(path, model, PersistentStore::JournalMode::Wal, &error);
        ASSERT_TRUE(store) << error;
        context = ManagedObjectContext::create(store);
    }

    // Values whose StoreValue carries an object ID are set as to-one relationships, resolved to
    // this context's object for that ID; all others are set as attributes. Passing a record, as
    // the sample rows do, takes the first branch.
    std::shared_ptr<ManagedObject> insert(const std::string& entity, std::int32_t entityId,
                                          std::vector<std::pair<std::string, StoreValue>> values = {})
    {
        auto object = context->insertNewObject(entity);
        EXPECT_TRUE(object);
        object->setValueForKey("entityId", entityId);
        for (auto& [key, value] : values) {
            if (value.asObjectID()) {
                object->setObjectForKey(key, context->objectWithID(*value.asObjectID()));
            } else {
                object->setValueForKey(key, value);
            }
        }
        return object;
    }

    // A limit of 0 returns every match, as the sorts test shows with five items; a failed fetch is
    // recorded and yields an empty list.
    Objects fetch(const std::string& entity, std::optional<Predicate> predicate = std::nullopt,
                  std::vector<SortDescriptor> sorts = {}, std::size_t limit = 0)
    {
        std::string error;
        auto result = context->executeFetchRequest({entity, std::move(predicate), std::move(sorts), limit}, &error);
        EXPECT_TRUE(result) << error;
        return result.value_or(Objects());
    }

    static std::vector<std::int64_t> ids(const Objects& objects)
    {
        std::vector<std::int64_t> result;
        for (const auto& object : objects) {
            result.push_back(object->valueForKey("entityId").integerValue());
        }
        return result;
    }

    static std::vector<std::int64_t> sortedIds(const Objects& objects)
    {
        auto result = ids(objects);
        std::sort(result.begin(), result.end());
        return result;
    }

    // Every stored row, read through a connection of its own.
    std::string dump()
    {
        // A connection of its own reads only what the store has committed, not the context's
        // pending changes.
        auto reader = SqliteDatabase::open(path, SqliteDatabase::OpenMode::ReadOnly);
        std::string text;
        for (const char* table : {"Owner", "Item", "Tag", "ItemTag", "Shape"}) {
            // Ordering by the first two columns makes the text the same however the rows were
            // written, so two dumps compare byte for byte.
            SqliteStatement rows = reader->prepare(std::string("SELECT * FROM \"") + table + "\" ORDER BY 1, 2");
            while (rows.step() == SqliteStatement::StepResult::Row) {
                text += table;
                for (int i = 0; i < rows.columnCount(); ++i) {
                    text += "|" + rows.columnValue(i).description();
                }
                text += "\n";
            }
        }
        return text;
    }

    // Owners 1-3 and items 1-5 with absent values in several places.
    void insertSampleRows()
    {
        // Owner 1 has every value, owner 2 is lower-case "bob" with no score, owner 3 has neither
        // name nor flag; item 2 has no rank, item 3 no title and no owner, and item 4's owner has
        // no name. The predicate and sort tests lean on these gaps.
        auto ann = insert("Owner", 1, {{"name", "Ann"}, {"score", 2.5}, {"active", true}});
        auto bob = insert("Owner", 2, {{"name", "bob"}, {"active", false}});
        auto nameless = insert("Owner", 3, {{"score", 7.0}});
        insert("Item", 1, {{"title", "a"}, {"rank", 1}, {"owner", ann}});
        insert("Item", 2, {{"title", "b"}, {"owner", bob}});
        insert("Item", 3, {{"rank", 3}});
        insert("Item", 4, {{"title", "d"}, {"rank", 5}, {"owner", nameless}});
        insert("Item", 5, {{"title", "b"}, {"rank", 2}, {"owner", ann}});
    }

    std::shared_ptr<ManagedObject> owner(std::int32_t entityId)
    {
        auto found = fetch("Owner", key("entityId") == entityId);
        return found.empty() ? nullptr : found.front();
    }

    std::filesystem::path path;
    std::shared_ptr<const ManagedObjectModel> model;
    std::shared_ptr<PersistentStore> store;
    std::shared_ptr<ManagedObjectContext> context;
};

TEST_F(ManagedObjectContextTest, EveryAttributeKindRoundTripsThroughTheFile)
{
    // Quotes, a statement fragment and non-ASCII text must come back unchanged and still be
    // matched by equality.
    const std::string awkward = "O'Brien \"Bob\"; DROP TABLE \"Owner\";-- Zoë Łukasz 日本";
    // A whole number of seconds, so the date read back can be compared exactly.
    const auto born = std::chrono::system_clock::time_point(std::chrono::seconds(1'600'000'000));
    auto ann = insert("Owner", 7, {{"name", awkward}, {"score", 12.75}, {"born", StoreValue(born)}, {"active", true}});
    // Nothing but entityId is set, so each attribute must read back as null rather than a default.
    insert("Owner", 8);
    ASSERT_TRUE(context->save());
    // Reopening discards the live objects, so the checks below see what the file holds.
    reopen();

    auto found = fetch("Owner", key("name") == awkward);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->valueForKey("name").stringValue(), awkward);
    EXPECT_EQ(found[0]->valueForKey("score").doubleValue(), 12.75);
    EXPECT_EQ(found[0]->valueForKey("born").asDate(), born);
    EXPECT_EQ(found[0]->valueForKey("active").integerValue(), 1);
    auto empty = fetch("Owner", key("entityId") == 8);
    ASSERT_EQ(empty.size(), 1u);
    for (const char* attribute : {"name", "score", "born", "active"}) {
        EXPECT_TRUE(empty[0]->valueForKey(attribute).isNull()) << attribute;
    }
}

TEST_F(ManagedObjectContextTest, AnUnknownKeyIsAnErrorWithALogLineNotAnEmptyValue)
{
    auto ann = insert("Owner", 7, {{"name", std::string("Ann")}});
    auto item = insert("Item", 1, {{"owner", StoreValue(ann->objectID())}});
    auto loose = insert("Item", 2);
    struct Case {
        const char* what;
        std::function<void()> access;
        const char* logged;
    };
    // Each access misspells a key of the right kind and must return that call's empty result and
    // log exactly one line naming the misspelt key.
    const std::vector<Case> cases{
        {"attribute read", [&] { EXPECT_TRUE(ann->valueForKey("nmae").isNull()); }, "nmae"},
        {"key path read", [&] { EXPECT_TRUE(item->valueForKeyPath("owner.nmae").isNull()); }, "nmae"},
        {"attribute write", [&] { EXPECT_FALSE(ann->setValueForKey("scor", 1.0)); }, "scor"},
        {"to-one read", [&] { EXPECT_EQ(item->objectForKey("ownr"), nullptr); }, "ownr"},
        {"to-one write", [&] { EXPECT_FALSE(item->setObjectForKey("ownr", ann)); }, "ownr"},
        {"to-many read", [&] { EXPECT_TRUE(ann->objectsForKey("itms").empty()); }, "itms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture per case, so the single line counted belongs to that access.
        test::LogCapture log;
        c.access();
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines.front().find(c.logged), std::string::npos) << lines.front();
    }
    // The same calls with real keys, including an unset to-one, must log nothing at all.
    test::LogCapture quiet;
    EXPECT_EQ(ann->valueForKey("name").stringValue(), "Ann");
    EXPECT_EQ(item->valueForKeyPath("owner.name").stringValue(), "Ann");
    EXPECT_EQ(loose->objectForKey("owner"), nullptr) << "an unset to-one is empty, and no error";
    EXPECT_TRUE(quiet.lines().empty());
}

TEST_F(ManagedObjectContextTest, OneLiveObjectPerRow)
{
    insertSampleRows();
    ASSERT_TRUE(context->save());
    reopen();

    // Reached by entityId and by name, the same row must give the same object, as must lookup by
    // ID and the item's to-one.
    auto first = owner(1);
    auto second = fetch("Owner", key("name") == "Ann").front();
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(context->objectWithID(first->objectID()).get(), first.get());
    auto item = fetch("Item", key("entityId") == 1).front();
    EXPECT_EQ(item->objectForKey("owner").get(), first.get());

    // A change through one reference is seen through the other and marks the shared object
    // updated.
    second->setValueForKey("name", "Anna");
    EXPECT_EQ(first->valueForKey("name").stringValue(), "Anna");
    EXPECT_TRUE(first->isUpdated());
}

// The same predicates must select the same rows whether the rows are saved
// (judged by SQL) or still unsaved (judged in memory).
TEST_F(ManagedObjectContextTest, PredicatesAgreeInSqlAndInMemory)
{
    insertSampleRows();
    ASSERT_TRUE(context->save());
    auto ann = owner(1);
    auto nameless = owner(3);
    struct Case {
        const char* name;
        Predicate predicate;
        std::vector<std::int64_t> expected;
    };
    // "not equal keeps absent": item 2 has no rank yet is kept, so an absent value counts as
    // unequal to 2; likewise untitled item 3 survives "not in", and items 3 and 4, with no owner
    // or a nameless one, survive owner.name != "Ann". In "not of unknown" item 2's absent rank
    // makes the inner test false rather than unknown, so the negation keeps it and all five rows
    // match.
    const std::vector<Case> cases = {
        {"equal", key("rank") == 2, {5}},
        {"not equal keeps absent", key("rank") != 2, {1, 2, 3, 4}},
        {"equal absent", key("rank") == StoreValue(), {2}},
        {"not equal absent", key("rank") != StoreValue(), {1, 3, 4, 5}},
        {"less", key("rank") < 3, {1, 5}},
        {"greater or equal", key("rank") >= 3, {3, 4}},
        {"text order", key("title") < "b", {1}},
        {"in", key("title").in({"a", "b"}), {1, 2, 5}},
        {"not in keeps absent", !key("title").in({"a", "b"}), {3, 4}},
        {"empty in", key("title").in(std::vector<std::string>{}), {}},
        {"not empty in", !key("title").in(std::vector<std::string>{}), {1, 2, 3, 4, 5}},
        {"through to-one", key("owner.name") == "Ann", {1, 5}},
        {"case matters", key("owner.name") == "ann", {}},
        {"not equal through absent owner", key("owner.name") != "Ann", {2, 3, 4}},
        {"real through to-one", key("owner.score") > 2.0, {1, 4, 5}},
        {"flag through to-one", key("owner.active") == true, {1, 5}},
        {"record", key("owner") == ann, {1, 5}},
        {"no record", key("owner") == StoreValue(), {3}},
        {"records", key("owner").in(std::vector{ann, nameless}), {1, 4, 5}},
        {"and or not", (key("rank") < 2 || key("title") == "d") && !(key("owner.name") == "bob"), {1, 4}},
        {"not of unknown", !(key("rank") > 1 && key("owner.active") == false), {1, 2, 3, 4, 5}},
    };

    // Results from the saved rows are collected first, since the file is removed below.
    std::vector<std::vector<std::int64_t>> saved;
    for (const Case& test : cases) {
        saved.push_back(sortedIds(fetch("Item", test.predicate)));
    }

    // A fresh store where the same rows are inserted and never saved.
    std::filesystem::remove(path);
    // Reopening on the removed path gives an empty store in which the sample rows stay unsaved.
    reopen();
    insertSampleRows();
    // The earlier ann and nameless belong to the discarded context, so they are looked up again
    // here.
    ann = owner(1);
    nameless = owner(3);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Rebuild record predicates for this context's records.
        Predicate predicate = cases[i].predicate;
        // Only the cases holding records need rebuilding; the others compare plain values and are
        // reused as they are.
        if (std::string(cases[i].name) == "record") {
            predicate = key("owner") == ann;
        }
        if (std::string(cases[i].name) == "records") {
            predicate = key("owner").in(std::vector{ann, nameless});
        }
        EXPECT_EQ(saved[i], cases[i].expected) << "saved: " << cases[i].name;
        EXPECT_EQ(sortedIds(fetch("Item", predicate)), cases[i].expected) << "unsaved: " << cases[i].name;
    }
}

TEST_F(ManagedObjectContextTest, ObjectFetchesSeeUnsavedChangesAggregatesDoNot)
{
    insertSampleRows();
    ASSERT_TRUE(context->save());

    // Item 5's rank goes from 2 to 10, item 1 is deleted and item 6 is added with rank 0, none of
    // it saved.
    fetch("Item", key("entityId") == 5).front()->setValueForKey("rank", 10);
    context->deleteObject(fetch("Item", key("entityId") == 1).front());
    insert("Item", 6, {{"rank", 0}, {"owner", owner(1)}});

    // Only item 6 is under 3 now: item 1 is gone, item 5 is at 10, and item 2 has no rank.
    EXPECT_EQ(ids(fetch("Item", key("rank") < 3, {SortDescriptor("rank")})), (std::vector<std::int64_t>{6}));
    // Descending, the top two ranks are item 5 at 10 and item 4 at 5.
    EXPECT_EQ(ids(fetch("Item", std::nullopt, {SortDescriptor("rank", false)}, 2)), (std::vector<std::int64_t>{5, 4}));
    EXPECT_EQ(ids(fetch("Item", key("owner.name") == "Ann")), (std::vector<std::int64_t>{5, 6}));
    EXPECT_EQ(context->countForFetchRequest({"Item", key("rank") < 3, {}, 0}), 1u);
    // Counts see the pending changes too: items 2 to 6, five in all.
    EXPECT_EQ(context->countForFetchRequest({"Item", std::nullopt, {}, 0}), 5u);

    // Aggregates come from the file alone: the highest saved rank is item 4's 5, and the five
    // saved rows still include the deleted item 1 but not item 6.
    DictionaryFetchRequest aggregate{
        "Item", std::nullopt, {{"top", Expression::max("rank")}, {"rows", Expression::count("entityId")}}, {}, {}, 0};
    auto rows = context->executeDictionaryFetchRequest(aggregate);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->front().at("top").integerValue(), 5);
    EXPECT_EQ(rows->front().at("rows").integerValue(), 5);

    ASSERT_TRUE(context->save());
    rows = context->executeDictionaryFetchRequest(aggregate);
    // After saving, 10 is in the file; the count stays 5 because item 1 left as item 6 came.
    EXPECT_EQ(rows->front().at("top").integerValue(), 10);
    EXPECT_EQ(rows->front().at("rows").integerValue(), 5);
}

TEST_F(ManagedObjectContextTest, SortsFollowToOneKeyPathsAndLimitsCut)
{
    insertSampleRows();
    ASSERT_TRUE(context->save());
    // Absent owner names sort first ascending, so last descending.
    const std::vector<SortDescriptor> byOwnerThenRank{SortDescriptor("owner.name", false), SortDescriptor("rank")};
    // Owner names descend as "bob" then "Ann", lower-case b following upper-case A, then come
    // items 3 and 4, which have no owner name, by rank 3 and 5; Ann's items 1 and 5 are in rank
    // order.
    EXPECT_EQ(ids(fetch("Item", std::nullopt, byOwnerThenRank)), (std::vector<std::int64_t>{2, 1, 5, 3, 4}));
    // The limit is applied after sorting, so the first two of that order are returned.
    EXPECT_EQ(ids(fetch("Item", std::nullopt, byOwnerThenRank, 2)), (std::vector<std::int64_t>{2, 1}));
    EXPECT_EQ(fetch("Item", std::nullopt, {}, 0).size(), 5u);
}

TEST_F(ManagedObjectContextTest, AFailedSaveWritesNothingAndKeepsTheChanges)
{
    insertSampleRows();
    insert("Tag", 1, {{"label", "red"}});
    ASSERT_TRUE(context->save());
    // The trigger is added through the store's own connection and aborts only an Item insert
    // titled 'refused', so one row of the coming save fails.
    ASSERT_TRUE(store->database().execute("CREATE TRIGGER refuse BEFORE INSERT ON \"Item\" WHEN NEW.\"title\" = "
                                          "'refused' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const std::string before = dump();

    // An update, two inserts, a delete and a new link all go into the one save, so each must be
    // left unwritten when the insert of item 11 fails.
    owner(1)->setValueForKey("name", "Changed");
    insert("Item", 10, {{"title", "accepted"}});
    auto refused = insert("Item", 11, {{"title", "refused"}});
    context->deleteObject(owner(2));
    fetch("Item", key("entityId") == 3).front()->addObjectForKey("tags", fetch("Tag").front());

    std::string error;
    EXPECT_FALSE(context->save(&error));
    EXPECT_NE(error.find("refused"), std::string::npos) << error;
    // Nothing of the save reached the file, and the context still holds every change for a later
    // save.
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(context->hasChanges());

    ASSERT_TRUE(store->database().execute("DROP TRIGGER refuse"));
    // With the trigger gone and the title changed, the same pending changes save in full.
    refused->setValueForKey("title", "fine");
    ASSERT_TRUE(context->save());
    reopen();
    EXPECT_EQ(owner(1)->valueForKey("name").stringValue(), "Changed");
    EXPECT_EQ(owner(2), nullptr);
    EXPECT_EQ(sortedIds(fetch("Item", key("entityId") >= 10)), (std::vector<std::int64_t>{10, 11}));
    EXPECT_EQ(fetch("Item", key("entityId") == 3).front()->objectsForKey("tags").size(), 1u);
}

TEST_F(ManagedObjectContextTest, DeletingARowLeavesNothingPointingAtIt)
{
    insertSampleRows();
    ASSERT_TRUE(context->save());
    auto item = fetch("Item", key("entityId") == 4).front();
    // Deleting owner 3 clears item 4's to-one at once, before any save.
    context->deleteObject(owner(3));
    EXPECT_EQ(item->objectForKey("owner"), nullptr);
    ASSERT_TRUE(context->save());
    EXPECT_TRUE(item->valueForKey("owner").isNull());

    // After a restart the next owner takes the freed row key; the old item
    // must not become its item.
    reopen();
    // Owner 9 is expected to get row key 3, the one owner 3 held, so item 4 would show it as its
    // owner if the delete had left the old key in the file.
    insert("Owner", 9);
    ASSERT_TRUE(context->save());
    reopen();
    EXPECT_EQ(owner(9)->objectID().key(), 3);
    EXPECT_TRUE(fetch("Item", key("entityId") == 4).front()->valueForKey("owner").isNull());
    EXPECT_EQ(sortedIds(fetch("Item", key("owner") == StoreValue())), (std::vector<std::int64_t>{3, 4}));
}

TEST_F(ManagedObjectContextTest, AFamilyFetchReturnsEveryKindAKindFetchOnlyItsOwn)
{
    // Circle and Square are kinds under Shape; the same checks run unsaved and then after a save
    // and reopen.
    insert("Circle", 1, {{"label", "c1"}, {"radius", 1.5}});
    insert("Square", 2, {{"label", "s2"}, {"side", 2.0}});
    insert("Circle", 3, {{"label", "c3"}, {"radius", 3.0}});
    EXPECT_EQ(context->insertNewObject("Shape"), nullptr) << "abstract entities have no records";
    for (const bool saved : {false, true}) {
        if (saved) {
            ASSERT_TRUE(context->save());
            reopen();
        }
        EXPECT_EQ(sortedIds(fetch("Shape")), (std::vector<std::int64_t>{1, 2, 3})) << saved;
        EXPECT_EQ(sortedIds(fetch("Circle")), (std::vector<std::int64_t>{1, 3})) << saved;
        auto squares = fetch("Square", key("side") > 1.0);
        ASSERT_EQ(squares.size(), 1u);
        EXPECT_EQ(squares[0]->entity().name(), "Square");
        // A fetch of the family still gives each object its own kind, with that kind's attributes
        // readable.
        auto byId = fetch("Shape", key("entityId") == 3);
        ASSERT_EQ(byId.size(), 1u);
        EXPECT_EQ(byId[0]->entity().name(), "Circle");
        EXPECT_EQ(byId[0]->valueForKey("radius").doubleValue(), 3.0);
    }
    // Kind attributes are not key paths of the family.
    EXPECT_FALSE(context->executeFetchRequest({"Shape", key("radius") > 1.0, {}, 0}));
}

TEST_F(ManagedObjectContextTest, LinksShowFromBothSidesBeforeAndAfterSaving)
{
    auto first = insert("Item", 1);
    auto second = insert("Item", 2);
    auto red = insert("Tag", 1, {{"label", "red"}});
    auto blue = insert("Tag", 2, {{"label", "blue"}});
    // Links are added from both sides: item 1 takes tags 1 and 2, and tag 2 takes item 2, so tag 2
    // lists items 1 and 2 before any save.
    first->addObjectForKey("tags", red);
    first->addObjectForKey("tags", blue);
    blue->addObjectForKey("items", second);
    EXPECT_EQ(ids(first->objectsForKey("tags")), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(ids(blue->objectsForKey("items")), (std::vector<std::int64_t>{1, 2}));
    ASSERT_TRUE(context->save());

    reopen();
    // Sorted by entityId, items[0] is item 1 and tags[1] is tag 2.
    auto items = fetch("Item", std::nullopt, {SortDescriptor("entityId")});
    auto tags = fetch("Tag", std::nullopt, {SortDescriptor("entityId")});
    EXPECT_EQ(ids(items[1]->objectsForKey("tags")), (std::vector<std::int64_t>{2}));
    // Unlinking from the tag side drops tag 2 from item 1's tags as well.
    tags[1]->removeObjectForKey("items", items[0]);
    EXPECT_EQ(ids(items[0]->objectsForKey("tags")), (std::vector<std::int64_t>{1}));
    ASSERT_TRUE(context->save());
    reopen();
    EXPECT_EQ(ids(fetch("Tag", key("entityId") == 2).front()->objectsForKey("items")), (std::vector<std::int64_t>{2}));
}

TEST_F(ManagedObjectContextTest, ToManyInverseListsTheRowsPointingHere)
{
    insertSampleRows();
    ASSERT_TRUE(context->save());
    auto ann = owner(1);
    // The unsaved item 6 pointing at Ann already appears in her to-many.
    insert("Item", 6, {{"owner", ann}});
    EXPECT_EQ(ids(ann->objectsForKey("items")), (std::vector<std::int64_t>{1, 5, 6}));
    ann->removeObjectForKey("items", fetch("Item", key("entityId") == 1).front());
    EXPECT_EQ(ids(ann->objectsForKey("items")), (std::vector<std::int64_t>{5, 6}));
}

TEST_F(ManagedObjectContextTest, ObjectsWithObjectIdsKeepListOrderSkipMarkersSortAndCut)
{
    insertSampleRows();
    ASSERT_TRUE(context->save());
    // An empty list gives no result at all rather than an empty one.
    EXPECT_FALSE(context->objectsWithObjectIDs({}));

    std::vector<ManagedObjectID> list;
    for (const int entityId : {4, 1, 5}) {
        list.push_back(fetch("Item", key("entityId") == entityId).front()->objectID());
    }
    // A default ID is put second and the ID of item 2, deleted and saved below, last; both are
    // skipped in the results.
    list.insert(list.begin() + 1, ManagedObjectID());
    auto gone = fetch("Item", key("entityId") == 2).front();
    list.push_back(gone->objectID());
    context->deleteObject(gone);
    ASSERT_TRUE(context->save());

    EXPECT_EQ(ids(*context->objectsWithObjectIDs(list)), (std::vector<std::int64_t>{4, 1, 5}));
    // Sorted by rank, items 1, 5 and 4 have ranks 1, 2 and 5, and the limit of 2 keeps 1 and 5.
    EXPECT_EQ(ids(*context->objectsWithObjectIDs(list, SortDescriptor("rank"), 2)), (std::vector<std::int64_t>{1, 5}));
    EXPECT_EQ(ids(*context->objectsWithObjectIDs(list, std::vector<SortDescriptor>{}, 0)),
              (std::vector<std::int64_t>{4, 1, 5}));
    EXPECT_EQ(list[0].stringRepresentation(), "x-quorvane://Item/p4");
}

TEST_F(ManagedObjectContextTest, InvalidRequestsFailWithAReason)
{
    insertSampleRows();
    std::string error;
    // Rejected in turn: an unknown entity, an unknown attribute named in the error, a to-many step
    // in a key path, a to-one compared with text or with a number, and a sort through an unknown
    // attribute.
    EXPECT_FALSE(context->executeFetchRequest({"Nothing", std::nullopt, {}, 0}, &error));
    EXPECT_FALSE(context->executeFetchRequest({"Item", key("colour") == "red", {}, 0}, &error));
    EXPECT_NE(error.find("colour"), std::string::npos);
    EXPECT_FALSE(context->executeFetchRequest({"Owner", key("items.rank") == 1, {}, 0}, &error));
    EXPECT_FALSE(context->executeFetchRequest({"Item", key("owner") == "Ann", {}, 0}, &error));
    EXPECT_FALSE(context->executeFetchRequest({"Item", key("owner") == fetch("Tag").size(), {}, 0}, &error));
    EXPECT_FALSE(context->executeFetchRequest({"Item", std::nullopt, {SortDescriptor("owner.colour")}, 0}, &error));
}

TEST_F(ManagedObjectContextTest, BlocksRunInlineOrOnTheMainQueue)
{
    std::vector<int> order;
    // Blocks passed to performBlockAndWait run at once, nested ones too, while performBlock only
    // queues its block until the main queue's due jobs run.
    context->performBlockAndWait([&] {
        order.push_back(1);
        context->performBlockAndWait([&] { order.push_back(2); });
        context->performBlock([&] { order.push_back(4); });
        order.push_back(3);
    });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    runDueJobs();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ManagedObjectContextTest, ARecordOfAReleasedStoreNoLongerReachesIt)
{
    insertSampleRows();
    ASSERT_TRUE(context->save());
    auto item = fetch("Item", key("entityId") == 1).front();
    // Once the store is released the item has no context, its to-one gives null and fetches fail,
    // yet the title it already holds is still readable.
    context->releaseStore();
    EXPECT_EQ(item->managedObjectContext(), nullptr);
    EXPECT_EQ(item->objectForKey("owner"), nullptr);
    EXPECT_FALSE(context->executeFetchRequest({"Item", std::nullopt, {}, 0}));
    EXPECT_EQ(item->valueForKey("title").stringValue(), "a");
}

} // namespace
} // namespace quorvane
