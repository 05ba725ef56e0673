/*
 * Tests the leaderboard list and how the session stores it. LeaderboardEntries matches entries by
 * id, and its find, copy and remove calls act on the first entry with that id. It round-trips
 * through JSON text, and a failed read gives no value. The Session reads and writes that text
 * under one UserDefaults key.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/leaderboard/LeaderboardEntries.h"
#include "data/settings/Session.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

class LeaderboardEntriesTest : public TestEnvironment {};

// Builds an entry whose retries and parameters are left absent unless given, so lookups and
// removals can pass just an id.
LeaderboardEntry entry(const std::string& id, std::optional<std::int64_t> retries = std::nullopt,
                       std::optional<nlohmann::json> parameters = std::nullopt)
{
    return LeaderboardEntry{id, std::move(parameters), retries};
}

TEST_F(LeaderboardEntriesTest, EntriesAreMatchedByIdAndTheFirstMatchWins)
{
    LeaderboardEntries entries;
    entries.addEntry(entry("a", 1, nlohmann::json{{"score", 10}}));
    entries.addEntry(entry("b", 2));
    entries.addEntry(entry("a", 9));
    ASSERT_EQ(entries.entries.size(), 3u) << "adding never checks the id";
    EXPECT_EQ(entries.findMatchingEntry(entry("a"))->retries, 1);
    EXPECT_FALSE(entries.findMatchingEntry(entry("z")).has_value());

    // The entry with retries 5 is the first "a", so its parameters must stay {"score":10} while
    // its retries become 5.
    entries.copyEntry(entry("a", 5, nlohmann::json{{"score", 0}}));
    const LeaderboardEntry copied = *entries.findMatchingEntry(entry("a"));
    EXPECT_EQ(copied.retries, 5);
    EXPECT_EQ(copied.parameters, (nlohmann::json{{"score", 10}})) << "only the retries are copied";
    EXPECT_EQ(entries.entries[2].retries, 9) << "the later twin is untouched";

    const std::string before = entries.toJSONString();
    entries.copyEntry(entry("z", 4));
    entries.removeEntry(entry("z"));
    EXPECT_EQ(entries.toJSONString(), before) << "unknown ids change nothing";

    // Only the first "a" is removed: "b" moves to index 0 and the twin with retries 9 becomes
    // index 1.
    entries.removeEntry(entry("a"));
    ASSERT_EQ(entries.entries.size(), 2u);
    EXPECT_EQ(entries.entries[0].id, "b");
    EXPECT_EQ(entries.entries[1].retries, 9);
}

TEST_F(LeaderboardEntriesTest, OptionalMembersStayAbsentThroughARoundTrip)
{
    // Members that are absent are not written back, so the text must come out byte for byte with
    // id, parameters and retries in this order.
    const std::string text = R"({"entries":[{"id":"a"},{"id":"b","parameters":{"n":"Ann"},"retries":3}]})";
    const std::optional<LeaderboardEntries> read = LeaderboardEntries::fromJSONString(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->entries[0].retries.has_value());
    EXPECT_FALSE(read->entries[0].parameters.has_value());
    EXPECT_EQ(read->toJSONString(), text);

    // Refused in turn: no entries list, an entry with no id, fractional retries, parameters given
    // as an array, and truncated text.
    for (const char* refused : {"{}", R"({"entries":[{"retries":1}]})", R"({"entries":[{"id":"a","retries":1.5}]})",
                                R"({"entries":[{"id":"a","parameters":[1]}]})", "{\"entries\":["}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(LeaderboardEntries::fromJSONString(refused).has_value());
    }
}

TEST_F(LeaderboardEntriesTest, TheSessionStoresAnEmptyListFirstAndKeepsChanges)
{
    Session& session = Session::getSharedInstance();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The key must be absent at the start, so that the first read has to write the empty list
    // itself.
    ASSERT_FALSE(defaults.hasKey(Session::LeaderboardEntriesKey));
    const std::optional<LeaderboardEntries> first = session.getLeaderboardEntries();
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->entries.empty());
    EXPECT_EQ(defaults.stringForKey(Session::LeaderboardEntriesKey), "{\"entries\":[]}");

    LeaderboardEntries entries;
    entries.addEntry(entry("a", 0));
    entries.addEntry(entry("b", 0));
    session.setLeaderboardEntries(entries);
    // Each session call writes its result back: b's retries become 2, then a is dropped, leaving
    // only b.
    session.copyLeaderboardEntry(entry("b", 2));
    session.removeLeaderboardEntry(entry("a"));
    EXPECT_EQ(defaults.stringForKey(Session::LeaderboardEntriesKey), R"({"entries":[{"id":"b","retries":2}]})");

    defaults.setString(Session::LeaderboardEntriesKey, "not json");
    EXPECT_FALSE(session.getLeaderboardEntries().has_value());
    EXPECT_EQ(defaults.stringForKey(Session::LeaderboardEntriesKey), "not json") << "unreadable text is left";
}

} // namespace
} // namespace quorvane
