#pragma once
// One learner's weekly progress-report e-mail: where it goes, its status
// and when it was queued and sent.
// A record of the object store, living in the store's main-queue context.
// Each learner's newest "QUEUED" record is that learner's current week: the
// report goes once seven days have passed since it was queued; its own
// accepted answer turns it "SENT" and starts the learner's next week, so one
// learner's refused report never ends another's week; a refused one counts
// an attempt, and a record with attempts is owed at the next trigger. Records of stores
// older than the learner column have no learner; the first run hands their
// week on to every learner. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"

namespace quorvane {

class User;

class UserEmailLog : public ManagedRecord<UserEmailLog> {
public:
    static constexpr const char* kEntityName = "UserEmailLog";
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::string> email{"email"};
        static constexpr AttributeKey<std::string> status{"status"};
        static constexpr AttributeKey<std::int32_t> attempts{"attempts"};
        static constexpr AttributeKey<StoreDate> queuedTime{"queuedTime"};
        static constexpr AttributeKey<StoreDate> sentTime{"sentTime"};
        // The learner's entityId; from kLearnerModelVersion on.
        static constexpr AttributeKey<std::int32_t> studentId{"studentId"};
    };
    // Each relationship's name, written once: accessors and describe() use them.
    struct Relationships {
        static constexpr RelationshipKey user{"user"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    // The first model version whose records name their learner.
    static constexpr int kLearnerModelVersion = 8;
    // A week of the report rule.
    static constexpr double kSecondsBetweenReports = 7.0 * 24.0 * 3600.0;

    // The learner's newest "QUEUED" record, now addressed to `email` (its
    // queued time kept), or a new one. A new one takes the week of a queued
    // record without a learner (an older store's) when there is one, else
    // starts now. Saved.
    static std::shared_ptr<UserEmailLog> findOrCreateQueuedRecord(const std::string& email, std::int32_t studentId);
    // The learner's newest "QUEUED" record, or none; nothing is created.
    static std::shared_ptr<UserEmailLog> findQueuedRecord(std::int32_t studentId);
    // Queued records without a learner become "CANCELLED" once every
    // learner has a week of its own. Saved.
    static void retireQueuedRecordsWithoutLearner();
    // A new "QUEUED" record queued now, in `context`, saved there.
    static std::shared_ptr<UserEmailLog> createQueuedRequest(const std::string& email,
                                                             const std::shared_ptr<ManagedObjectContext>& context);
    static void updateStatusQueuedToCancelled();
    // Every "QUEUED" record gets `status` and a sent time of now. Saved.
    static void updateStatusQueuedTo(const std::string& status);
    // The wall-clock date now, moving with the game's clock (tests step a
    // ManualClock, so a week passes without waiting).
    static StoreDate now();

    // Whether a week has passed since this record was queued.
    bool hasCrossedThresholdToSendEmail() const;
    // This week's report was sent and refused (or not answered): it is
    // owed, and goes at the next trigger however much of the week is left.
    bool isOwed() const;
    // This record's report was accepted: "SENT" with a sent time of now.
    // False, changing nothing, when it is no longer "QUEUED". Saved.
    bool markSent();
    // This record's report was refused or not answered. Saved.
    void countFailedAttempt();
    // How the queue's consumer knows this learner's report of this week:
    // the same text for every send of it, another for any other report.
    std::string reportId() const;

    std::optional<std::string> email() const { return valueOf(Attributes::email); }
    void setEmail(std::optional<std::string> value) { setValueOf(Attributes::email, std::move(value)); }
    std::optional<std::string> status() const { return valueOf(Attributes::status); }
    void setStatus(std::optional<std::string> value) { setValueOf(Attributes::status, std::move(value)); }
    std::optional<std::int32_t> attempts() const { return valueOf(Attributes::attempts); }
    void setAttempts(std::optional<std::int32_t> value) { setValueOf(Attributes::attempts, std::move(value)); }
    std::optional<StoreDate> queuedTime() const { return valueOf(Attributes::queuedTime); }
    void setQueuedTime(std::optional<StoreDate> value) { setValueOf(Attributes::queuedTime, std::move(value)); }
    std::optional<StoreDate> sentTime() const { return valueOf(Attributes::sentTime); }
    void setSentTime(std::optional<StoreDate> value) { setValueOf(Attributes::sentTime, std::move(value)); }
    std::optional<std::int32_t> studentId() const { return valueOf(Attributes::studentId); }
    void setStudentId(std::optional<std::int32_t> value) { setValueOf(Attributes::studentId, value); }
    std::shared_ptr<User> user() const;
    void setUser(const std::shared_ptr<User>& value);
};

} // namespace quorvane
