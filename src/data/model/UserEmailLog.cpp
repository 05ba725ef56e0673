/*
 * Keeps the queue of report e-mails. A record starts QUEUED with a queued time, zero attempts and
 * a link to the first User row. It later becomes SENT through markSent or CANCELLED through the
 * bulk updates, and it counts as owed once a send has failed. Weekly timing compares now(), a
 * clock anchored on a whole wall-clock second, against queuedTime plus kSecondsBetweenReports.
 * Every static writer works in the default context and saves before it returns, and the instance
 * writers save through the record's own context when it has one.
 */
#include "data/model/UserEmailLog.h"

#include <chrono>

#include "data/model/RecordStatus.h"
#include "data/model/User.h"
#include "platform/foundation/Clock.h"
#include "platform/store/SortDescriptor.h"

namespace quorvane {

EntityDescription UserEmailLog::describe(int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<UserEmailLog>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::email);
    entity.addAttribute(Attributes::status);
    entity.addAttribute(Attributes::attempts);
    entity.addAttribute(Attributes::queuedTime);
    entity.addAttribute(Attributes::sentTime);
    // Models older than kLearnerModelVersion have no studentId attribute.
    if (modelVersion >= kLearnerModelVersion) {
        entity.addAttribute(Attributes::studentId);
    }
    entity.addToOne(Relationships::user.name, "User");
    return entity;
}

namespace {

std::vector<std::shared_ptr<UserEmailLog>>
queuedRecordsNewestFirst(const std::shared_ptr<ManagedObjectContext>& context, std::size_t limit)
{
    return UserEmailLog::fetchWithPredicate(key(UserEmailLog::Attributes::status.name) == RecordStatus::QUEUED,
                                            SortDescriptor(UserEmailLog::Attributes::queuedTime.name, false), context,
                                            limit);
}

Predicate isQueued()
{
    return key(UserEmailLog::Attributes::status.name) == RecordStatus::QUEUED;
}

Predicate hasNoLearner()
{
    // A record without a learner is one whose studentId holds the store's null value.
    return key(UserEmailLog::Attributes::studentId.name) == StoreValue(std::nullopt);
}

} // namespace

std::shared_ptr<UserEmailLog> UserEmailLog::findQueuedRecord(std::int32_t studentId)
{
    // With a limit of 1 and newest-first order, the latest of several queued records for this
    // learner wins.
    const auto own = fetchWithPredicate(isQueued() && key(Attributes::studentId.name) == studentId,
                                        SortDescriptor(Attributes::queuedTime.name, false), defaultContext(), 1);
    return own.empty() ? nullptr : own.front();
}

std::shared_ptr<UserEmailLog> UserEmailLog::findOrCreateQueuedRecord(const std::string& email, std::int32_t studentId)
{
    const auto context = defaultContext();
    const SortDescriptor newestFirst(Attributes::queuedTime.name, false);
    // Reusing the learner's queued record keeps its queued time, so changing the address does not
    // restart the week.
    if (const auto own = findQueuedRecord(studentId)) {
        own->setEmail(email);
        context->save();
        return own;
    }
    const auto older = fetchWithPredicate(isQueued() && hasNoLearner(), newestFirst, context, 1);
    auto record = createQueuedRequest(email, context);
    record->setStudentId(studentId);
    // The new record takes over the queued time of the newest learnerless record, so its week
    // continues from there. The older record is left unchanged here.
    if (!older.empty() && older.front()->queuedTime()) {
        record->setQueuedTime(older.front()->queuedTime());
    }
    context->save();
    return record;
}

void UserEmailLog::retireQueuedRecordsWithoutLearner()
{
    const auto context = defaultContext();
    // Finding none returns early without a save, and each retired record gets the same cancel
    // time.
    const auto older = fetchWithPredicate(isQueued() && hasNoLearner(), std::vector<SortDescriptor>(), context, 0);
    if (older.empty()) {
        return;
    }
    const StoreDate retired = now();
    for (const auto& record : older) {
        record->setStatus(std::string(RecordStatus::CANCELLED));
        record->setSentTime(retired);
    }
    context->save();
}

bool UserEmailLog::markSent()
{
    // Only a queued record can become SENT, and for any other status it returns false without
    // saving.
    if (status() != RecordStatus::QUEUED) {
        return false;
    }
    setStatus(std::string(RecordStatus::SENT));
    setSentTime(now());
    if (const auto context = managedObjectContext()) {
        context->save();
    }
    return true;
}

void UserEmailLog::countFailedAttempt()
{
    // An unset count is read as 0, so the first failure stores 1.
    setAttempts(attempts().value_or(0) + 1);
    if (const auto context = managedObjectContext()) {
        context->save();
    }
}

std::string UserEmailLog::reportId() const
{
    // The record is one learner's one week; its queued second tells it from
    // a record of the same number in a store made again after a reinstall.
    const auto queued = queuedTime();
    const auto seconds =
        queued ? std::chrono::duration_cast<std::chrono::seconds>(queued->time_since_epoch()).count() : 0;
    // Example: entityId 7, studentId 3 and a queued second of 1000 give
    // "report-7-learner-3-week-1000", and any missing part becomes 0.
    return "report-" + std::to_string(entityId().value_or(0)) + "-learner-" + std::to_string(studentId().value_or(0))
        + "-week-" + std::to_string(seconds);
}

std::shared_ptr<UserEmailLog> UserEmailLog::createQueuedRequest(const std::string& email,
                                                                const std::shared_ptr<ManagedObjectContext>& context)
{
    auto record = createManagedObjectInContext(context);
    // The record is numbered by nextEntityIdAfterPendingInContext and linked to the first User
    // fetched, or left unlinked when there is none.
    record->setEntityId(nextEntityIdAfterPendingInContext(context));
    record->setEmail(email);
    record->setQueuedTime(now());
    record->setStatus(std::string(RecordStatus::QUEUED));
    record->setAttempts(0);
    const auto users = User::fetchWithPredicate(std::nullopt, std::vector<SortDescriptor>(), context, 1);
    if (!users.empty()) {
        record->setUser(users.front());
    }
    context->save();
    return record;
}

void UserEmailLog::updateStatusQueuedToCancelled()
{
    updateStatusQueuedTo(RecordStatus::CANCELLED);
}

void UserEmailLog::updateStatusQueuedTo(const std::string& status)
{
    const auto context = defaultContext();
    const StoreDate sent = now();
    // Every fetched queued record gets the same status and the same sent time.
    for (const auto& record : queuedRecordsNewestFirst(context, 0)) {
        record->setStatus(status);
        record->setSentTime(sent);
    }
    context->save();
}

StoreDate UserEmailLog::now()
{
    // Anchored on a whole second when the clock in force changes, as the
    // play recorder's dates are, so both agree on "now".
    static const Clock* anchoredClock = nullptr;
    static double anchorSeconds = 0.0;
    static StoreDate anchorDate;
    Clock& clock = Clock::current();
    // The static anchor is shared by all calls and is reset only when Clock::current() returns a
    // different object.
    if (&clock != anchoredClock) {
        anchoredClock = &clock;
        anchorSeconds = clock.now();
        anchorDate = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    }
    // Example: the anchor is taken at wall time 12:00:00.7 with the clock reading 100.0, and a
    // later reading of 130.25 gives 12:00:30.25.
    return anchorDate
        + std::chrono::round<StoreDate::duration>(std::chrono::duration<double>(clock.now() - anchorSeconds));
}

bool UserEmailLog::hasCrossedThresholdToSendEmail() const
{
    const auto queued = queuedTime();
    if (!queued) {
        return true; // a record without a time cannot hold the reports back
    }
    // The interval is rounded to StoreDate's tick, and the check is true from the first instant
    // that now() reaches queuedTime plus that interval.
    const auto week = std::chrono::round<StoreDate::duration>(std::chrono::duration<double>(kSecondsBetweenReports));
    return now() >= *queued + week;
}

bool UserEmailLog::isOwed() const
{
    // A record is owed only while it is still queued and has failed at least once.
    return status() == RecordStatus::QUEUED && attempts().value_or(0) > 0;
}

std::shared_ptr<User> UserEmailLog::user() const
{
    return relatedObject<User>(Relationships::user.name);
}

void UserEmailLog::setUser(const std::shared_ptr<User>& value)
{
    setObjectForKey(Relationships::user.name, value);
}

} // namespace quorvane
