/*
 * Tests RealtimeDatabaseClient, whose reads run their callbacks on a worker thread. A callback may
 * release the last owner of the client, reads finish in the order they were made, keys from push
 * sort in creation order, and writes that a later run could not load back are refused. Results
 * cross back to the test through promises and a mutex-guarded vector, and waits are bounded by
 * kReadTimeout except for the final full read of games.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/RealtimeDatabaseClient.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

constexpr std::chrono::seconds kReadTimeout{30};

class RealtimeDatabaseClientTest : public TestEnvironment {
protected:
    static std::shared_ptr<RealtimeDatabaseClient> newClient()
    {
        // Each client gets its own ServiceRecorder under the client's service name.
        return std::make_shared<RealtimeDatabaseClient>(
            std::make_shared<ServiceRecorder>(RealtimeDatabaseClient::kServiceName));
    }
};

TEST_F(RealtimeDatabaseClientTest, AReadMayDropTheLastOwnerOfTheClient)
{
    std::shared_ptr<RealtimeDatabaseClient> client = newClient();
    client->setValue("a", "b");
    auto answered = std::make_shared<std::promise<std::string>>();
    client->getRootReference().child("a").getValue(
        [owner = client, answered](const std::string&, const nlohmann::json& value) mutable {
            owner.reset(); // the client goes on its own worker thread
            answered->set_value(value.get<std::string>());
        });
    // From here the test holds no owner, so the reset inside the callback ends the client from the
    // worker thread.
    client.reset();
    std::future<std::string> value = answered->get_future();
    // Bounded wait, so a client that hangs while destroying itself fails the test instead of
    // blocking it.
    ASSERT_EQ(value.wait_for(kReadTimeout), std::future_status::ready);
    EXPECT_EQ(value.get(), "b");
}

TEST_F(RealtimeDatabaseClientTest, ReadsCompleteOffTheCallingThreadInTheOrderAskedAndPushedKeysSort)
{
    std::shared_ptr<RealtimeDatabaseClient> client = newClient();
    const RealtimeDatabaseReference games = client->getRootReference().child("games");
    std::vector<std::string> seen;
    std::mutex seenMutex;
    const std::thread::id caller = std::this_thread::get_id();
    // Starts true and turns false once any callback runs on the test thread.
    bool offCaller = true;
    for (const char* name : {"one", "two", "three"}) {
        RealtimeDatabaseReference pushed = games.push();
        pushed.setValue(name);
        pushed.getValue([&, name](const std::string& error, const nlohmann::json& value) {
            std::lock_guard lock(seenMutex);
            // Guarded by the mutex because callbacks run on the worker thread.
            offCaller = offCaller && std::this_thread::get_id() != caller;
            seen.push_back(error.empty() && value == name ? name : "wrong");
        });
    }
    // seen is read without the lock only after every read has finished.
    ASSERT_TRUE(client->waitUntilReadsDone(kReadTimeout.count()));
    EXPECT_TRUE(offCaller);
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "three"}));

    // Pushed keys sort in the order they were made.
    std::promise<nlohmann::json> all;
    games.getValue([&all](const std::string&, const nlohmann::json& value) { all.set_value(value); });
    const nlohmann::json stored = all.get_future().get();
    std::vector<std::string> inKeyOrder;
    // nlohmann::json objects keep their keys sorted, so items() walks them in the order the pushed
    // keys compare.
    for (const auto& [key, value] : stored.items()) {
        inKeyOrder.push_back(value.get<std::string>());
    }
    EXPECT_EQ(inKeyOrder, (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(RealtimeDatabaseClientTest, AWriteTheNextRunCouldNotReadBackIsRefusedAndWhatWasKeptStays)
{
    // A number inside 40 nested arrays, deeper than the tree accepts.
    nlohmann::json deep = 1;
    for (int i = 0; i < 40; ++i) {
        deep = nlohmann::json::array({std::move(deep)});
    }
    {
        // The first client ends with this block, before the next client loads from the same
        // persisted store.
        std::shared_ptr<RealtimeDatabaseClient> client = newClient();
        client->setPersistenceEnabled(true);
        ASSERT_TRUE(client->setValue("scores/ann", 3));
        EXPECT_FALSE(client->setValue("scores/deep", deep));
        // One too-deep member refuses the whole update, which is why bob is missing from the read
        // below.
        EXPECT_FALSE(client->updateChildren("scores", {{"bob", 4}, {"deep", deep}}));
        // kMaxFileBytes characters plus the JSON around them are more than the file limit.
        EXPECT_FALSE(client->setValue("scores/big", std::string(RealtimeDatabaseTree::kMaxFileBytes, 'x')))
            << "the kept file would be larger than the next run reads";
    }
    std::shared_ptr<RealtimeDatabaseClient> next = newClient();
    next->setPersistenceEnabled(true);
    std::promise<nlohmann::json> read;
    next->getValue("scores", [&read](const std::string&, const nlohmann::json& value) { read.set_value(value); });
    std::future<nlohmann::json> scores = read.get_future();
    ASSERT_EQ(scores.wait_for(kReadTimeout), std::future_status::ready);
    EXPECT_EQ(scores.get(), (nlohmann::json{{"ann", 3}}));
}

} // namespace
} // namespace quorvane
