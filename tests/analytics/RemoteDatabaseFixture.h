#pragma once
// A fresh realtime-database client as the process's, with the cloud
// start-up's pause step counted instead of slept, and no remote database
// instance left over afterwards.
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/database/CloudStartup.h"
#include "analytics/database/RemoteDatabaseImpl.h"
#include "platform/services/RealtimeDatabaseClient.h"
#include "support/TestEnvironment.h"

namespace quorvane::test {

class RemoteDatabaseFixture : public TestEnvironment {
protected:
    // What one read answered: (value, error).
    using ReadAnswer = std::pair<std::optional<std::string>, std::optional<std::string>>;
    static constexpr std::chrono::seconds kReadTimeout{30};

    void SetUp() override
    {
        TestEnvironment::SetUp();
        client = std::make_shared<RealtimeDatabaseClient>(
            std::make_shared<ServiceRecorder>(RealtimeDatabaseClient::kServiceName));
        RealtimeDatabaseClient::setShared(client);
        CloudStartup::setPauseStepForTesting([this](int milliseconds) { pauses.push_back(milliseconds); });
    }

    void TearDown() override
    {
        if (RemoteDatabaseImpl::hasInstance()) {
            RemoteDatabaseImpl::getInstance().stop();
        }
        CloudStartup::setPauseStepForTesting(nullptr);
        RealtimeDatabaseClient::setShared(nullptr);
        client.reset();
        TestEnvironment::TearDown();
    }

    // Starts the client as the launch does.
    void start()
    {
        const char* arguments[] = {"quorvane"};
        ASSERT_EQ(common_main(1, arguments), 0);
    }

    // Reads the location once and waits for the client's thread to answer.
    static ReadAnswer readOnce(RemoteDatabaseReference& reference)
    {
        auto answer = std::make_shared<std::promise<ReadAnswer>>();
        std::future<ReadAnswer> future = answer->get_future();
        reference.getValue([answer](const std::optional<std::string>& value, const std::optional<std::string>& error) {
            answer->set_value({value, error});
        });
        if (future.wait_for(kReadTimeout) != std::future_status::ready) {
            ADD_FAILURE() << "the read never completed";
            return {};
        }
        return future.get();
    }

    std::shared_ptr<RealtimeDatabaseClient> client;
    std::vector<int> pauses;
};

} // namespace quorvane::test
