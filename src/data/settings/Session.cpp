/*
 * Keeps who is playing and a few per-device choices in the user defaults. Every read and write of
 * the learner first asks sessionStandInLearner: when the default store is not the folder's own, an
 * in-memory learner bound to that store is used and the defaults are left untouched. For the
 * folder's store, keepToTheStore matches the learner the defaults name against the store's rows
 * and rewrites or clears the defaults to agree. E-mail subscriptions and leaderboard entries are
 * stored as JSON text and made empty on first read, and each change reads, edits and writes back
 * the whole list.
 */
#include "data/settings/Session.h"

#include <utility>

#include <spdlog/spdlog.h>

#include "data/model/CoreDataStore.h"
#include "data/model/Student.h"
#include "data/names/EventNames.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Utf8.h"
#include "platform/store/KeyPath.h"

namespace quorvane {

namespace {

UserDefaults& defaults()
{
    return UserDefaults::standardUserDefaults();
}

// The learner playing while a seed stands in for the folder's store
// (CoreDataStore::isFolderOwnStore): kept in memory for that store, so the
// settings keep the folder's learner for the launches after.
struct SessionStandIn {
    // The store the in-memory learner belongs to, compared by address.
    const CoreDataStore* store = nullptr;
    Session::Learner learner;
};

SessionStandIn& sessionStandIn()
{
    static SessionStandIn standIn;
    return standIn;
}

// The stand-in's learner, or null when the settings hold the session.
const Session::Learner* sessionStandInLearner()
{
    const CoreDataStore& store = CoreDataStore::defaultStore();
    SessionStandIn& standIn = sessionStandIn();
    // Forgetting the store means a later switch to any seed starts with nobody logged in, even one
    // at the same address.
    if (store.isFolderOwnStore()) {
        standIn.store = nullptr;
        return nullptr;
    }
    if (standIn.store != &store) {
        // Nobody has played on this stand-in yet: the settings' learner
        // may not be in it, so nobody is logged in.
        standIn = SessionStandIn{&store, {}};
    }
    return &standIn.learner;
}

// An absent value removes the key, so a field of an earlier learner does not linger.
void setOrRemove(const std::string& key, const std::optional<std::string>& value)
{
    if (value) {
        defaults().setString(key, *value);
    } else {
        defaults().removeObjectForKey(key);
    }
}

// The learner the settings name, as they name it, for a log line.
std::string settingsLearnerForLog(const std::optional<std::string>& login, std::optional<std::int64_t> id,
                                  const std::optional<std::string>& firstname)
{
    // Names only the fields the settings hold; the first name is used only when there is neither a
    // login nor an id.
    if (login && id) {
        return fmt::format("'{}' (id {})", Utf8::escapedForLog(*login), *id);
    }
    if (login) {
        return fmt::format("'{}' (no id)", Utf8::escapedForLog(*login));
    }
    if (id) {
        return fmt::format("id {} (no login)", *id);
    }
    return fmt::format("named '{}' (no id, no login)", Utf8::escapedForLog(firstname.value_or("")));
}

std::string storeLearnerForLog(const Session::Learner& learner)
{
    return fmt::format("'{}' (id {}, named '{}' '{}')", Utf8::escapedForLog(learner.login.value_or("")),
                       learner.entityId ? std::to_string(*learner.entityId) : std::string("none"),
                       Utf8::escapedForLog(learner.firstname.value_or("")),
                       Utf8::escapedForLog(learner.lastname.value_or("")));
}

} // namespace

Session& Session::getSharedInstance()
{
    // A function-local static, made on first use and kept for the program's life.
    static Session session;
    return session;
}

void Session::beginSessionFor(const Student& student)
{
    beginSessionFor(Learner{student.entityId(), student.login(), student.firstname(), student.lastname()});
}

void Session::beginSessionFor(const Learner& learner)
{
    // While the in-memory learner is active the defaults are not written, so the folder's learner
    // stays stored for later launches.
    if (sessionStandInLearner()) {
        sessionStandIn().learner = learner;
        return;
    }
    // Each field is written or removed; nothing is synchronised here, and keepToTheStore
    // synchronises after calling this.
    if (learner.entityId) {
        defaults().setInteger(StudentIdKey, *learner.entityId);
    } else {
        defaults().removeObjectForKey(StudentIdKey);
    }
    setOrRemove(StudentLoginKey, learner.login);
    setOrRemove(StudentFirstNameKey, learner.firstname);
    setOrRemove(StudentLastNameKey, learner.lastname);
}

bool Session::keepToTheStore()
{
    // The stand-in's session is in memory; the settings keep the folder's
    // learner for the folder's store.
    if (!CoreDataStore::defaultStore().isFolderOwnStore()) {
        // Returns true only when it rewrote or cleared the defaults; it returns false for a seed
        // store, for defaults that name nobody, and for defaults that already match the row.
        return false;
    }
    UserDefaults& settings = defaults();
    const auto login = settings.stringForKey(StudentLoginKey);
    const auto firstname = settings.stringForKey(StudentFirstNameKey);
    const auto lastname = settings.stringForKey(StudentLastNameKey);
    // Read as stored: a number outside the store's ids names nobody.
    std::optional<std::int64_t> id;
    if (settings.hasKey(StudentIdKey)) {
        id = settings.integerForKey(StudentIdKey);
    }
    if (!login && !id && !firstname && !lastname) {
        return false;
    }
    // An id outside 32 bits looks nobody up rather than being cut down onto another row.
    const auto byId =
        id && std::in_range<std::int32_t>(*id) ? Student::findByEntityId(static_cast<std::int32_t>(*id)) : nullptr;
    // The login is what the child sees on the home screen and in the reports.
    // As stored first: a login of another letter case (not one this game
    // made) must not log its learner out at every start.
    auto learner = login ? Student::fetchUniqueWithPredicate(key(Student::Attributes::login) == *login) : byId;
    // The exact login match comes first, and findByLogin is tried only when that finds nobody;
    // without a login the id alone decides.
    if (login && !learner) {
        learner = Student::findByLogin(*login);
    }
    const std::string named = settingsLearnerForLog(login, id, firstname);
    if (!learner) {
        spdlog::warn("The settings name {} as the learner playing, whom the store does not hold: nobody is logged "
                     "in, and the chooser opens",
                     named);
        // Clearing all four keys means the next start opens the chooser instead of giving this
        // warning again.
        terminateSession();
        defaults().synchronize();
        return true;
    }
    const Learner held{learner->entityId(), learner->login(), learner->firstname(), learner->lastname()};
    const auto heldId = held.entityId ? std::optional<std::int64_t>(*held.entityId) : std::nullopt;
    // Absent fields are compared too: a stored first name for a row that has none counts as a
    // difference.
    if (id == heldId && login == held.login && firstname == held.firstname && lastname == held.lastname) {
        return false;
    }
    // Example: the settings hold login "sam" and id 7, but "sam" is row 9 and row 7 is someone
    // else; the login wins and the defaults are rewritten with id 9.
    if (login && byId && byId != learner) {
        spdlog::warn("The settings name two learners as the one playing, '{}' by login and '{}' by id {}: the "
                     "login's plays, as {}",
                     Utf8::escapedForLog(*login), Utf8::escapedForLog(byId->login().value_or("")), *id,
                     storeLearnerForLog(held));
    } else {
        spdlog::warn("The settings' learner playing, {}, is made the store's {}", named, storeLearnerForLog(held));
    }
    // beginSessionFor writes the defaults here because the folder's store is active, and they are
    // then saved.
    beginSessionFor(held);
    defaults().synchronize();
    return true;
}

bool Session::isStudentLoggedIn() const
{
    // Only the id decides: a stored login with no id counts as nobody logged in.
    return getLoggedInStudentId().has_value();
}

void Session::terminateSession()
{
    // The in-memory learner is emptied instead of the defaults, so the folder's learner stays
    // stored.
    if (sessionStandInLearner()) {
        sessionStandIn().learner = {};
        return;
    }
    for (const char* key : {StudentIdKey, StudentLoginKey, StudentFirstNameKey, StudentLastNameKey}) {
        defaults().removeObjectForKey(key);
    }
}

void Session::terminateSessionForLogin(const std::string& login)
{
    // With nobody logged in the optional is empty and never equals a login, so nothing happens.
    if (getLoggedInStudentLogin() == login) {
        terminateSession();
    }
}

std::optional<std::int32_t> Session::getLoggedInStudentId() const
{
    if (const Learner* standIn = sessionStandInLearner()) {
        return standIn->entityId;
    }
    if (!defaults().hasKey(StudentIdKey)) {
        return std::nullopt;
    }
    // The defaults keep any integer; a hand-edited or foreign file must not
    // wrap round onto another learner's row.
    const std::int64_t stored = defaults().integerForKey(StudentIdKey);
    // Example: 4294967303 would become 7 if cast to 32 bits and point at another row, so it is
    // rejected instead.
    if (!std::in_range<std::int32_t>(stored)) {
        spdlog::warn("The stored learner id {} is no learner's: nobody is logged in", stored);
        return std::nullopt;
    }
    return static_cast<std::int32_t>(stored);
}

std::optional<std::string> Session::getLoggedInStudentLogin() const
{
    if (const Learner* standIn = sessionStandInLearner()) {
        return standIn->login;
    }
    return defaults().stringForKey(StudentLoginKey);
}

std::optional<std::string> Session::getLoggedInStudentFirstName() const
{
    if (const Learner* standIn = sessionStandInLearner()) {
        return standIn->firstname;
    }
    return defaults().stringForKey(StudentFirstNameKey);
}

bool Session::isFirstTestLogin() const
{
    // Equality on the optional, so this is false when no login is stored.
    return getLoggedInStudentLogin() == FirstTestLogin;
}

bool Session::isSecondTestLogin() const
{
    return getLoggedInStudentLogin() == SecondTestLogin;
}

void Session::subscribeUser(const std::string& email, bool offers)
{
    // Every earlier subscription is dropped, so the address given is the only one kept; listeners
    // are told after the save.
    EmailSubscriptions subscriptions = subscriptionsForChange();
    subscriptions.removeSubscriptions();
    subscriptions.addSubscription(EmailSubscription(email, offers));
    saveSubscriptions(subscriptions);
    NotificationCenter::defaultCenter().postNotification(kUserIdentifiedByEmailNotification);
}

void Session::successfullySubscribed(const EmailSubscription& subscription)
{
    EmailSubscriptions subscriptions = subscriptionsForChange();
    subscriptions.successfullySubscribed(subscription);
    saveSubscriptions(subscriptions);
}

void Session::successfullyVerified(const EmailSubscription& subscription)
{
    EmailSubscriptions subscriptions = subscriptionsForChange();
    subscriptions.successfullyVerified(subscription);
    saveSubscriptions(subscriptions);
}

void Session::successfullySubscribed(const std::vector<EmailSubscription>& accepted)
{
    EmailSubscriptions subscriptions = subscriptionsForChange();
    // The list is written back only when at least one subscription changed, which avoids a
    // needless write and synchronise.
    if (subscriptions.markSubscribed(accepted) > 0) {
        saveSubscriptions(subscriptions);
    }
}

void Session::successfullyVerifiedAll()
{
    EmailSubscriptions subscriptions = subscriptionsForChange();
    if (subscriptions.markAllVerified() > 0) {
        saveSubscriptions(subscriptions);
    }
}

std::optional<EmailSubscriptions> Session::getEmailSubscriptions()
{
    return getOrInitializeSubscriptions();
}

void Session::removeEmailSubscriptions()
{
    EmailSubscriptions subscriptions = subscriptionsForChange();
    subscriptions.removeSubscriptions();
    saveSubscriptions(subscriptions);
}

std::optional<EmailSubscriptions> Session::getOrInitializeSubscriptions()
{
    // Text that does not parse is answered as nullopt and left stored; subscriptionsForChange is
    // where it gets replaced.
    if (auto text = defaults().stringForKey(EmailSubscriptionsKey)) {
        // The text holds a parent's address: only its size reaches the log.
        spdlog::info("Email subscriptions string of {} bytes", text->size());
        auto subscriptions = EmailSubscriptions::fromJSONString(*text);
        if (!subscriptions) {
            spdlog::warn("The stored e-mail subscriptions cannot be read; they are left as they are");
        }
        return subscriptions;
    }
    // Answer the list just made rather than reading it back: a failed save
    // must not send us round again.
    EmailSubscriptions empty;
    setJSONEncodedValue(empty, EmailSubscriptionsKey);
    return empty;
}

bool Session::setJSONEncodedValue(const nlohmann::json& model, const std::string& key)
{
    // Callers pass model types, which convert to nlohmann::json to bind to this parameter.
    const std::string text = model.dump();
    // Values stored this way hold addresses: the log names only the key.
    spdlog::info("JSON value stored under {} ({} bytes)", key, text.size());
    defaults().setString(key, text);
    // The result is that of the synchronise, so a failed write reaches saveSubscriptions.
    return defaults().synchronize();
}

bool Session::isHintsSettingUpdated() const
{
    // Whether a choice was ever stored, whatever its value.
    return defaults().hasKey(HintsEnabledKey);
}

bool Session::isHintsEnabled() const
{
    return defaults().boolForKey(HintsEnabledKey);
}

void Session::setHintsEnabled(bool enabled)
{
    setBoolForKey(HintsEnabledKey, enabled);
}

bool Session::isCompetitionConsentGiven() const
{
    return defaults().boolForKey(CompetitionConsentGivenKey);
}

void Session::setCompetitionConsentGiven(bool given)
{
    setBoolForKey(CompetitionConsentGivenKey, given);
}

std::optional<LeaderboardEntries> Session::getLeaderboardEntries()
{
    // Unreadable entries come back as nullopt and stay stored until a change overwrites them.
    if (auto text = defaults().stringForKey(LeaderboardEntriesKey)) {
        // The entries hold what a leaderboard shows of a learner: only the
        // size reaches the log.
        spdlog::info("Leaderboard Entries of {} bytes", text->size());
        auto entries = LeaderboardEntries::fromJSONString(*text);
        if (!entries) {
            spdlog::warn("The stored leaderboard entries cannot be read; they are left as they are");
        }
        return entries;
    }
    LeaderboardEntries empty;
    setLeaderboardEntries(empty);
    return empty;
}

void Session::setLeaderboardEntries(const LeaderboardEntries& entries)
{
    setJSONEncodedValue(entries, LeaderboardEntriesKey);
}

void Session::removeLeaderboardEntry(const LeaderboardEntry& entry)
{
    // Unreadable entries become an empty list here, so removing or copying then writes over them.
    LeaderboardEntries entries = getLeaderboardEntries().value_or(LeaderboardEntries{});
    entries.removeEntry(entry);
    setLeaderboardEntries(entries);
}

void Session::copyLeaderboardEntry(const LeaderboardEntry& entry)
{
    LeaderboardEntries entries = getLeaderboardEntries().value_or(LeaderboardEntries{});
    entries.copyEntry(entry);
    setLeaderboardEntries(entries);
}

void Session::setBoolForKey(const std::string& key, bool value)
{
    defaults().setBool(key, value);
    // Each choice is saved at once rather than waiting for a later synchronise.
    defaults().synchronize();
}

EmailSubscriptions Session::subscriptionsForChange()
{
    // Stored text that does not parse gives way to an empty list, which the caller's save then
    // writes over it.
    if (auto subscriptions = getOrInitializeSubscriptions()) {
        return *subscriptions;
    }
    spdlog::warn("Replacing the unreadable e-mail subscriptions with a new list");
    return EmailSubscriptions{};
}

void Session::saveSubscriptions(const EmailSubscriptions& subscriptions)
{
    // A failure is only logged, and the caller goes on as if the list had been saved.
    if (!setJSONEncodedValue(subscriptions, EmailSubscriptionsKey)) {
        spdlog::warn("The e-mail subscriptions could not be saved");
    }
}

} // namespace quorvane
