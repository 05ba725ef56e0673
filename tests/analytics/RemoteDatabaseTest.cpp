/*
 * Checks the remote database wrapper against the fixture's in-process client: most tests run
 * start(), write into the client's store or through a reference from RemoteDatabaseImpl, then read
 * back with readOnce, which waits up to kReadTimeout for the (value, error) pair. Values arrive as
 * JSON text, so most expectations are exact strings; the log tests compare exact lines in order.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/RemoteDatabaseFixture.h"
#include "analytics/database/RemoteDatabaseImpl.h"
#include "configuration/json/array.h"
#include "configuration/json/exception.h"
#include "configuration/json/object.h"
#include "support/LogCapture.h"

namespace quorvane::test {
namespace {

class RemoteDatabaseTest : public RemoteDatabaseFixture {};

json::value text(const std::string& value)
{
    return json::value(json::kind::string, value);
}

// The number keeps its spelling as given; nothing here parses it, so "7" stays the text 7.
json::value number(const std::string& spelling)
{
    return json::value(json::kind::number, spelling);
}

TEST_F(RemoteDatabaseTest, ReadsEveryKindOfStoredValueAsJsonText)
{
    start();
    struct Case {
        const char* what;
        nlohmann::json stored;
        const char* expected;
    };
    // The game's JSON objects keep no member order, so maps are compared as
    // values; everything else by its exact text.
    const Case cases[] = {
        {"an integer", 42, "42"},
        {"a double, in the C %f form", 2.5, "2.500000"},
        {"a boolean", true, "true"},
        {"text, not escaped", "h\xc3\xa9", "\"h\xc3\xa9\""},
        {"an array", nlohmann::json::array({1, "two", false}), "[1,\"two\",false]"},
        {"a map", nlohmann::json{{"b", 2}, {"a", "x"}}, "{\"a\":\"x\",\"b\":2}"},
        {"nothing at all", nullptr, "\"\""},
    };
    // getReference gives null until start() has run; the assertion guards every later use.
    std::unique_ptr<RemoteDatabaseReference> root = RemoteDatabaseImpl::getInstance().getReference("kinds");
    ASSERT_NE(root, nullptr);
    int index = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Each case gets its own key, value0, value1 and so on, so an earlier write cannot answer
        // a later read.
        const std::string key = "value" + std::to_string(index++);
        // Written straight into the client's store, bypassing the wrapper, so only its read
        // conversion is tested; the null case shows a stored null reading back as an empty JSON
        // string.
        client->setValue("kinds/" + key, each.stored);
        std::unique_ptr<RemoteDatabaseReference> location = root->child(key);
        const ReadAnswer answer = readOnce(*location);
        ASSERT_TRUE(answer.first.has_value());
        // Objects are parsed on both sides and compared as values, so any member order passes.
        if (each.stored.is_object()) {
            EXPECT_EQ(nlohmann::json::parse(*answer.first), nlohmann::json::parse(each.expected));
        } else {
            EXPECT_EQ(*answer.first, each.expected);
        }
        EXPECT_EQ(answer.second, std::nullopt);
    }
}

TEST_F(RemoteDatabaseTest, UpdateWritesTextAndScalarArraysAndLeavesOtherMembersOut)
{
    start();
    std::unique_ptr<RemoteDatabaseReference> scores = RemoteDatabaseImpl::getInstance().getReference("scores");
    json::array mixed;
    mixed.push_back(text("a"));
    mixed.push_back(number("7"));
    mixed.push_back(json::value(json::kind::boolean, "true"));
    // Only text and arrays of scalars reach the store: level, a number, and done, a boolean, are
    // absent from the expected result; array members are written as their text, so 7 becomes "7";
    // and deep/path lands as a nested object.
    scores->updateChildren({{"name", text("Ann")},
                            {"answers", json::value(mixed)},
                            {"level", number("3")},
                            {"done", json::value(json::kind::boolean, "false")},
                            {"deep/path", text("kept")}});
    const ReadAnswer answer = readOnce(*scores);
    ASSERT_TRUE(answer.first.has_value());
    EXPECT_EQ(nlohmann::json::parse(*answer.first),
              nlohmann::json::parse(R"({"answers":["a","7","true"],"deep":{"path":"kept"},"name":"Ann"})"));
}

TEST_F(RemoteDatabaseTest, UpdateWithANestedObjectInAnArrayThrowsAndWritesNothing)
{
    start();
    std::unique_ptr<RemoteDatabaseReference> scores = RemoteDatabaseImpl::getInstance().getReference("scores");
    json::array withObject;
    withObject.push_back(text("a"));
    withObject.push_back(json::value(json::object()));
    // The object inside the array makes the conversion throw, and member a, listed before it, is
    // not written either, so nothing from this update reaches the store.
    EXPECT_THROW(scores->updateChildren({{"a", text("first")}, {"list", json::value(withObject)}}),
                 json::invalid_type_cast);
    // An untouched location reads as an empty JSON string, as a stored null does.
    EXPECT_EQ(readOnce(*scores).first, "\"\"");
}

TEST_F(RemoteDatabaseTest, AReadErrorReachesTheCallbackWithoutAValue)
{
    start();
    client->failReadsWith("Permission denied");
    std::unique_ptr<RemoteDatabaseReference> secret = RemoteDatabaseImpl::getInstance().getReference("secret");
    // Created after getReference, so the expected lines are the four this read logs, in order.
    LogCapture log;
    const ReadAnswer answer = readOnce(*secret);
    EXPECT_EQ(answer.first, std::nullopt);
    EXPECT_EQ(answer.second, "Permission denied");
    const std::vector<std::string> expected = {
        "Trying to get thev value for the reference!",
        "In the response to get the value for the snapshot!",
        "Now checking he error message!",
        "Looks like we have got an error: Permission denied",
    };
    EXPECT_EQ(log.lines(), expected);
}

TEST_F(RemoteDatabaseTest, AReferenceExistsOnlyOnceTheStartUpHasRun)
{
    EXPECT_EQ(RemoteDatabaseImpl::getInstance().getReference("scores"), nullptr);
    client->createApp(RealtimeDatabaseClient::kDefaultAppName);
    EXPECT_EQ(RemoteDatabaseImpl::getInstance().getReference("scores"), nullptr) << "no database module yet";
    start();
    // Only after the launch path does the same call yield a reference, keyed by its path.
    std::unique_ptr<RemoteDatabaseReference> scores = RemoteDatabaseImpl::getInstance().getReference("scores");
    ASSERT_NE(scores, nullptr);
    EXPECT_EQ(scores->key(), "scores");
}

TEST_F(RemoteDatabaseTest, KeysAreOwnedTextAndPushedKeysSortInTheOrderMade)
{
    start();
    // An empty path names the root, which has no key.
    std::unique_ptr<RemoteDatabaseReference> root = RemoteDatabaseImpl::getInstance().getReference("");
    EXPECT_EQ(root->key(), std::nullopt) << "the root has no key";
    std::unique_ptr<RemoteDatabaseReference> games = root->child("games");
    // Each push makes a child with a generated key; the keys compare as text in the order they
    // were made.
    std::unique_ptr<RemoteDatabaseReference> first = games->push();
    std::unique_ptr<RemoteDatabaseReference> second = games->push();
    const std::optional<std::string> firstKey = first->key();
    const std::optional<std::string> secondKey = second->key();
    first.reset(); // the text outlives the reference it came from
    ASSERT_TRUE(firstKey && secondKey);
    EXPECT_LT(*firstKey, *secondKey);
    second->setValue("played");
    // Only the second child was written, so games holds one member, under its generated key.
    EXPECT_EQ(readOnce(*games).first, "{\"" + *secondKey + "\":\"played\"}");
}

TEST_F(RemoteDatabaseTest, AListenerMayGoAwayBeforeItsReadCompletes)
{
    start();
    client->setValue("kept", "yes");
    std::unique_ptr<RemoteDatabaseReference> kept = RemoteDatabaseImpl::getInstance().getReference("kept");
    auto answered = std::make_shared<std::promise<std::optional<std::string>>>();
    {
        // Held up so the listener is destroyed while its read is queued.
        std::promise<void> release;
        // Queues a root read whose callback blocks on the gate, holding the client's thread until
        // release is set.
        client->getValue(
            "", [gate = release.get_future().share()](const std::string&, const nlohmann::json&) { gate.wait(); });
        DatabaseEventListenerCallback listener{
            [answered](const std::optional<std::string>& value, const std::optional<std::string>&) {
                // answered is held by shared_ptr, so the promise outlives the block that destroys
                // listener.
                answered->set_value(value);
            }};
        kept->addValueEventListener(listener);
        release.set_value();
    }
    std::future<std::optional<std::string>> value = answered->get_future();
    ASSERT_EQ(value.wait_for(kReadTimeout), std::future_status::ready);
    EXPECT_EQ(value.get(), "\"yes\"");
}

TEST_F(RemoteDatabaseTest, SyncedLocationsAndPersistedDataOutliveTheClient)
{
    start();
    std::unique_ptr<RemoteDatabaseReference> scores = RemoteDatabaseImpl::getInstance().getReference("scores/ann");
    scores->keepSynced(true);
    EXPECT_TRUE(client->isKeptSynced("scores/ann"));
    scores->setValue("12");

    auto later = std::make_shared<RealtimeDatabaseClient>(
        std::make_shared<ServiceRecorder>(RealtimeDatabaseClient::kServiceName));
    RealtimeDatabaseClient::setShared(later);
    // Pointing the fixture at the new client makes TearDown release this one.
    client = later;
    start();
    std::unique_ptr<RemoteDatabaseReference> again = RemoteDatabaseImpl::getInstance().getReference("scores/ann");
    EXPECT_EQ(readOnce(*again).first, "\"12\"") << "the next run reads what persistence kept";
}

TEST_F(RemoteDatabaseTest, StopForgetsTheInstanceAndTheNextUseMakesANewOne)
{
    LogCapture log;
    // No start() here: the first getInstance creates the instance and logs the two setup lines.
    RemoteDatabaseImpl::getInstance();
    // stop() logs one line and drops the instance, so hasInstance turns false.
    RemoteDatabaseImpl::getInstance().stop();
    EXPECT_FALSE(RemoteDatabaseImpl::hasInstance());
    // The next getInstance builds a new instance, logging the same two setup lines again.
    RemoteDatabaseImpl::getInstance();
    const std::vector<std::string> expected = {
        "Also created the app for the activity, setting persistence enabled!",
        "Nothing to do since the persistance should already be enabled by the common_main!",
        "Stopping firebase@#$@$",
        "Also created the app for the activity, setting persistence enabled!",
        "Nothing to do since the persistance should already be enabled by the common_main!",
    };
    EXPECT_EQ(log.lines(), expected);
}

} // namespace
} // namespace quorvane::test
