// The report log's records: a store kept from before each learner had a
// week of its own keeps its rows through the step to model version 8, and
// its queued week is handed to each learner; a learner's record keeps one
// report id for every send of its week and is settled only by its own answer.
#include "data/model/UserEmailLog.h"

#include <chrono>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/store/SortDescriptor.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

constexpr const char* kAddress = "parent@example.com";

class UserEmailLogTest : public StoreTestFixture {
protected:
    static std::vector<std::shared_ptr<UserEmailLog>> rows()
    {
        return UserEmailLog::fetchWithPredicate(std::nullopt, SortDescriptor("entityId"),
                                                UserEmailLog::defaultContext(), 0);
    }
};

TEST_F(UserEmailLogTest, AnOlderStoresQueuedWeekIsKeptAndHandedToEachLearner)
{
    const StoreDate weekStart =
        std::chrono::floor<std::chrono::seconds>(UserEmailLog::now()) - std::chrono::hours(24 * 3);
    buildSeed();
    buildStore(
        storePath(),
        [&](const auto& context) {
            auto sent = UserEmailLog::createQueuedRequest(kAddress, context);
            sent->setStatus(std::string("SENT"));
            auto queued = UserEmailLog::createQueuedRequest(kAddress, context);
            queued->setQueuedTime(weekStart);
        },
        UserEmailLog::kLearnerModelVersion - 1);
    startStore();

    auto kept = rows();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]->status(), "SENT");
    EXPECT_EQ(kept[1]->status(), "QUEUED");
    EXPECT_FALSE(kept[1]->studentId());

    const auto ann = UserEmailLog::findOrCreateQueuedRecord(kAddress, 1);
    const auto bo = UserEmailLog::findOrCreateQueuedRecord(kAddress, 2);
    EXPECT_EQ(ann->queuedTime(), weekStart);
    EXPECT_EQ(bo->queuedTime(), weekStart);
    EXPECT_EQ(ann->studentId(), 1);
    EXPECT_EQ(bo->studentId(), 2);
    UserEmailLog::retireQueuedRecordsWithoutLearner();
    EXPECT_EQ(UserEmailLog::findByEntityId(kept[1]->entityId().value_or(0))->status(), "CANCELLED");
    // Retired, the old week is nobody's: a learner added now starts afresh.
    EXPECT_EQ(UserEmailLog::findOrCreateQueuedRecord(kAddress, 3)->queuedTime(), UserEmailLog::now());
}

TEST_F(UserEmailLogTest, AWeeksReportIdIsTheSameAtEverySendAndItsOwnAnswerSettlesIt)
{
    buildSeed();
    startStore();
    const auto ann = UserEmailLog::findOrCreateQueuedRecord(kAddress, 1);
    const auto bo = UserEmailLog::findOrCreateQueuedRecord(kAddress, 2);
    const std::string annsId = ann->reportId();
    EXPECT_EQ(UserEmailLog::findOrCreateQueuedRecord("other@example.org", 1)->reportId(), annsId)
        << "a changed address is still the same week's report";

    bo->countFailedAttempt();
    EXPECT_TRUE(ann->markSent());
    EXPECT_FALSE(ann->markSent()) << "an answer settles a report once";
    const auto annsNext = UserEmailLog::findOrCreateQueuedRecord(kAddress, 1);
    const auto boStill = UserEmailLog::findOrCreateQueuedRecord(kAddress, 2);
    EXPECT_EQ(boStill->entityId(), bo->entityId());
    EXPECT_EQ(boStill->attempts(), 1);
    EXPECT_EQ(boStill->reportId(), bo->reportId());
    EXPECT_EQ((std::set<std::string>{annsId, annsNext->reportId(), bo->reportId()}).size(), 3u);
}

} // namespace
} // namespace quorvane
