#include "data/model/UserEmailLog.h"

#include <chrono>

#include "data/model/RecordStatus.h"
#include "data/model/User.h"
#include "platform/foundation/Clock.h"
#include "platform/store/SortDescriptor.h"

namespace quorvane {

EntityDescription UserEmailLog::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<UserEmailLog>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::email);
    entity.addAttribute(Attributes::status);
    entity.addAttribute(Attributes::attempts);
    entity.addAttribute(Attributes::queuedTime);
    entity.addAttribute(Attributes::sentTime);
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

} // namespace

std::shared_ptr<UserEmailLog> UserEmailLog::findOrCreateQueuedRecord(const std::string& email)
{
    const auto context = defaultContext();
    const auto newest = queuedRecordsNewestFirst(context, 1);
    if (newest.empty()) {
        return createQueuedRequest(email, context);
    }
    newest.front()->setEmail(email);
    context->save();
    return newest.front();
}

std::shared_ptr<UserEmailLog> UserEmailLog::createQueuedRequest(const std::string& email,
                                                                const std::shared_ptr<ManagedObjectContext>& context)
{
    auto record = createManagedObjectInContext(context);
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

void UserEmailLog::updateStatusQueuedToSent()
{
    updateStatusQueuedTo(RecordStatus::SENT);
}

void UserEmailLog::updateStatusQueuedToCancelled()
{
    updateStatusQueuedTo(RecordStatus::CANCELLED);
}

void UserEmailLog::updateStatusQueuedTo(const std::string& status)
{
    const auto context = defaultContext();
    const StoreDate sent = now();
    for (const auto& record : queuedRecordsNewestFirst(context, 0)) {
        record->setStatus(status);
        record->setSentTime(sent);
    }
    context->save();
}

void UserEmailLog::incrementFailedAttempts()
{
    const auto context = defaultContext();
    for (const auto& record : queuedRecordsNewestFirst(context, 0)) {
        record->setAttempts(record->attempts().value_or(0) + 1);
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
    if (&clock != anchoredClock) {
        anchoredClock = &clock;
        anchorSeconds = clock.now();
        anchorDate = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    }
    return anchorDate
        + std::chrono::round<StoreDate::duration>(std::chrono::duration<double>(clock.now() - anchorSeconds));
}

bool UserEmailLog::hasCrossedThresholdToSendEmail() const
{
    const auto queued = queuedTime();
    if (!queued) {
        return true; // a record without a time cannot hold the reports back
    }
    const auto week = std::chrono::round<StoreDate::duration>(std::chrono::duration<double>(kSecondsBetweenReports));
    return now() >= *queued + week;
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
