#pragma once
// Remembers across launches which learner is logged in, the parent's e-mail
// subscription to progress reports (as JSON text) and two per-install
// switches: hints as the user set them and the competition consent. Kept in
// the standard user defaults; the shared instance has no fields of its own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/leaderboard/LeaderboardEntries.h"
#include "data/subscriptions/EmailSubscription.h"
#include "data/subscriptions/EmailSubscriptions.h"

namespace quorvane {

class Student;

class Session {
public:
    static constexpr const char* StudentIdKey = "studentId";
    static constexpr const char* StudentLoginKey = "studentLogin";
    static constexpr const char* StudentFirstNameKey = "studentFirstName";
    static constexpr const char* StudentLastNameKey = "studentLastName";
    static constexpr const char* EmailSubscriptionsKey = "EmailSubscriptions";
    static constexpr const char* HintsEnabledKey = "hintsEnabled";
    static constexpr const char* CompetitionConsentGivenKey = "competitionConsentGiven";
    static constexpr const char* LeaderboardEntriesKey = "LeaderboardEntries";
    // Test learners that walk the story: the first resumes from the last
    // stored scene, the second starts it from the beginning.
    static constexpr const char* FirstTestLogin = "lumbered";
    static constexpr const char* SecondTestLogin = "pinwold";

    // What the session keeps of a learner row; an absent value removes its key.
    // The id is the store's entityId type, so no reader converts it.
    struct Learner {
        std::optional<std::int32_t> entityId;
        std::optional<std::string> login;
        std::optional<std::string> firstname;
        std::optional<std::string> lastname;
    };

    static Session& getSharedInstance();

    // The learner keys are not synchronised here: they reach the disk when
    // the application lifecycle next saves the user defaults. While a seed
    // stands in for the folder's store (CoreDataStore::isFolderOwnStore) the
    // session is kept in memory and the keys keep the folder's learner.
    void beginSessionFor(const Student& student);
    void beginSessionFor(const Learner& learner);
    // Holds the settings' learner to the store just opened, once a start,
    // before any screen: the id, the login and the names must name one of
    // its learners. A learner the store lacks logs nobody in (the chooser
    // opens, as after a parent's removal); an id and a login naming two
    // learners are settled by the login, the name the child sees; the id
    // and the names become the store learner's. A change is logged in one
    // line and synchronised at once, so the next start does not meet it
    // again; settings that agree are left alone, as they are while a seed
    // stands in for the folder's store. Answers whether anything changed.
    bool keepToTheStore();
    bool isStudentLoggedIn() const;
    void terminateSession();
    // Logs out only when the stored login equals `login` exactly.
    void terminateSessionForLogin(const std::string& login);
    // nullopt when nobody is logged in, and (logged) when the stored number
    // is no entityId at all: a learner the store cannot hold.
    std::optional<std::int32_t> getLoggedInStudentId() const;
    std::optional<std::string> getLoggedInStudentLogin() const;
    std::optional<std::string> getLoggedInStudentFirstName() const;

    bool isFirstTestLogin() const;
    bool isSecondTestLogin() const;
    // The names the home screen and the story controller use for the two.
    bool isUserTrapDoor() const { return isFirstTestLogin(); }
    bool isUserFromScratch() const { return isSecondTestLogin(); }

    // Replaces every stored subscription by a new one, saves, then posts
    // "UserIdentifiedByEmail".
    void subscribeUser(const std::string& email, bool offers);
    void successfullySubscribed(const EmailSubscription& subscription);
    void successfullyVerified(const EmailSubscription& subscription);
    // The answers of a batch of sign-ups, and the verification of every
    // subscription, each in one write of the list, and none when nothing
    // changes: the list is the settings file's whole text, however long.
    // A subscription removed meanwhile is not brought back.
    void successfullySubscribed(const std::vector<EmailSubscription>& accepted);
    void successfullyVerifiedAll();
    std::optional<EmailSubscriptions> getEmailSubscriptions();
    void removeEmailSubscriptions();
    // The stored subscriptions; an empty list is stored when there is none.
    // nullopt when the stored text cannot be read (it is left as it is).
    std::optional<EmailSubscriptions> getOrInitializeSubscriptions();
    // Stores the model's JSON text under the key and synchronises; false
    // when the user defaults could not be written.
    bool setJSONEncodedValue(const nlohmann::json& model, const std::string& key);

    bool isHintsSettingUpdated() const;
    bool isHintsEnabled() const;
    void setHintsEnabled(bool enabled);
    bool isCompetitionConsentGiven() const;
    void setCompetitionConsentGiven(bool given);

    // The pending leaderboard submissions; an empty list is stored when
    // there is none. nullopt when the stored text cannot be read.
    std::optional<LeaderboardEntries> getLeaderboardEntries();
    void setLeaderboardEntries(const LeaderboardEntries& entries);
    // Apply removeEntry / copyEntry to the stored list and store it again
    // (an unreadable stored list is replaced).
    void removeLeaderboardEntry(const LeaderboardEntry& entry);
    void copyLeaderboardEntry(const LeaderboardEntry& entry);
    // Stores the boolean and synchronises.
    void setBoolForKey(const std::string& key, bool value);

private:
    // The subscriptions to change: the stored ones, or an empty list when
    // the stored text cannot be read, so the change replaces that text.
    EmailSubscriptions subscriptionsForChange();
    void saveSubscriptions(const EmailSubscriptions& subscriptions);
};

} // namespace quorvane
