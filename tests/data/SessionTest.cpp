/*
 * Exercises the shared Session, which keeps the logged-in learner, the email subscriptions and a
 * few switches in the standard user defaults. Most tests write through Session, then call
 * restart() to save and reload the defaults as a new launch would, and read back either through
 * Session or straight from its keys. SessionAgainstStoreTest adds a seeded store and checks that
 * keepToTheStore makes the stored learner one of the store's learners or nobody, logging one line
 * whenever it changes the settings. EmailSubscriptionsTest checks the list type on its own,
 * without Session.
 */
#include "data/settings/Session.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/model/CoreDataStore.h"
#include "data/model/Student.h"
#include "data/names/EventNames.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "support/LogCapture.h"
#include "support/StoreTestFixture.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

class SessionTest : public TestEnvironment {
protected:
    // Every call returns the same process-wide instance, so a value set in one step is seen by the
    // next step and by what restart reloads.
    Session& session() { return Session::getSharedInstance(); }

    // What a new process sees after the lifecycle saved the user defaults.
    void restart()
    {
        // Saving before the reset puts pending writes on disk, so the standard defaults made after
        // the reset read them back as a new process would. A reset alone would lose them.
        UserDefaults::standardUserDefaults().synchronize();
        UserDefaults::resetStandardForTesting();
    }

    int countIdentifiedPosts() { return identifiedPosts; }

    void observeIdentified()
    {
        // Counts each identified-by-email post and expects it to carry no object. The lambda
        // captures this, so the count lives in the fixture.
        NotificationCenter::defaultCenter().addObserver(kUserIdentifiedByEmailNotification,
                                                        [this](const Notification& notification) {
                                                            ++identifiedPosts;
                                                            EXPECT_FALSE(notification.object.has_value());
                                                        });
    }

private:
    // Raised only by the observer that observeIdentified registers, so it stays zero in tests that
    // never call it.
    int identifiedPosts = 0;
};

// Starts logged out, then logs learner 7 in with no last name. After a reload the id, login and
// first name return, and the last name is an absent key rather than an empty string.
TEST_F(SessionTest, KeepsTheLearnerAcrossARestart)
{
    EXPECT_FALSE(session().isStudentLoggedIn());
    // Fields in order: id, login, first name, last name, matching the Learner built in
    // settingsLearner.
    session().beginSessionFor({7, "maya", "Maya", std::nullopt});
    restart();

    EXPECT_TRUE(session().isStudentLoggedIn());
    EXPECT_EQ(session().getLoggedInStudentId(), 7);
    EXPECT_EQ(session().getLoggedInStudentLogin(), "maya");
    EXPECT_EQ(session().getLoggedInStudentFirstName(), "Maya");
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasKey(Session::StudentLastNameKey));
}

// A second session has to clear the keys the new learner lacks. Otherwise Ana's login and last
// name would survive beside Ben's id 2.
TEST_F(SessionTest, BeginningAnotherSessionRemovesAbsentValues)
{
    session().beginSessionFor({1, "ana", "Ana", "Ana"});
    session().beginSessionFor({2, std::nullopt, "Ben", std::nullopt});
    EXPECT_EQ(session().getLoggedInStudentId(), 2);
    EXPECT_EQ(session().getLoggedInStudentLogin(), std::nullopt);
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasKey(Session::StudentLastNameKey));
}

// The login must match exactly: "Maya" differs from the stored "maya" only in case, and the
// session goes on. The exact login then removes all four learner keys.
TEST_F(SessionTest, TerminatesOnlyForTheExactLogin)
{
    session().beginSessionFor({3, "maya", "Maya", "Maya"});
    session().terminateSessionForLogin("Maya");
    EXPECT_TRUE(session().isStudentLoggedIn());

    session().terminateSessionForLogin("maya");
    EXPECT_FALSE(session().isStudentLoggedIn());
    for (const char* key :
         {Session::StudentIdKey, Session::StudentLoginKey, Session::StudentFirstNameKey, Session::StudentLastNameKey}) {
        EXPECT_FALSE(UserDefaults::standardUserDefaults().hasKey(key)) << key;
    }
}

// The defaults hold any integer, the store's ids are 32 bits: a number
// outside them must log nobody in rather than wrap onto another row.
TEST_F(SessionTest, AStoredIdOutsideTheStoresIdsLogsNobodyIn)
{
    // Each case puts a raw 64-bit value under the id key and gives the id Session should report,
    // or nullopt when nobody counts as logged in.
    struct Case {
        const char* what;
        std::int64_t stored;
        std::optional<std::int32_t> expected;
    };
    // The int32 bounds are widened to int64, so largest + 1 and smallest - 1 can be formed without
    // overflow.
    constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t smallest = std::numeric_limits<std::int32_t>::min();
    // The 2^32 + 7 case is 4294967303. Cutting it to 32 bits gives 7, which would name learner 7,
    // so nobody must be reported instead.
    for (const Case& c : {Case{"an ordinary id", 7, 7}, Case{"the largest id", largest, std::int32_t{largest}},
                          Case{"the smallest id", smallest, std::int32_t{smallest}},
                          Case{"one past the largest (wraps to the smallest)", largest + 1, std::nullopt},
                          Case{"2^32 + 7 (wraps to 7)", (std::int64_t{1} << 32) + 7, std::nullopt},
                          Case{"one below the smallest", smallest - 1, std::nullopt}}) {
        SCOPED_TRACE(c.what);
        UserDefaults::standardUserDefaults().setInteger(Session::StudentIdKey, c.stored);
        // A restart between cases makes each value be read from disk, as at a launch.
        restart();
        EXPECT_EQ(session().getLoggedInStudentId(), c.expected);
        // The logged-in flag must agree with the id, so a value out of range is not counted as
        // someone logged in.
        EXPECT_EQ(session().isStudentLoggedIn(), c.expected.has_value());
    }
}

// Both test logins match case-sensitively, since "Lumbered" matches neither. In every case
// isUserTrapDoor gives the same answer as isFirstTestLogin, and isUserFromScratch the same as
// isSecondTestLogin.
TEST_F(SessionTest, RecognisesTheTwoTestLogins)
{
    struct Case {
        const char* login;
        bool first;
        bool second;
    };
    for (const Case& c : {Case{"lumbered", true, false}, Case{"pinwold", false, true}, Case{"Lumbered", false, false},
                          Case{"maya", false, false}}) {
        session().beginSessionFor({1, c.login, c.login, c.login});
        EXPECT_EQ(session().isFirstTestLogin(), c.first) << c.login;
        EXPECT_EQ(session().isUserTrapDoor(), c.first) << c.login;
        EXPECT_EQ(session().isSecondTestLogin(), c.second) << c.login;
        EXPECT_EQ(session().isUserFromScratch(), c.second) << c.login;
    }
    // After the loop "maya" is logged in. Ending the session leaves nobody, and the first
    // test-login check then answers false.
    session().terminateSession();
    EXPECT_FALSE(session().isFirstTestLogin());
}

// With nothing stored, reading gives an empty list and also writes it. Afterwards the key holds an
// object with an empty subscriptions array.
TEST_F(SessionTest, StoresAnEmptyListWhenNothingIsStored)
{
    const auto subscriptions = session().getEmailSubscriptions();
    ASSERT_TRUE(subscriptions.has_value());
    EXPECT_FALSE(subscriptions->hasSubscriptions());
    // Compared as parsed JSON, so the key order and spacing of the stored text do not matter.
    EXPECT_EQ(nlohmann::json::parse(*UserDefaults::standardUserDefaults().stringForKey(Session::EmailSubscriptionsKey)),
              nlohmann::json::parse(R"({"subscriptions":[]})"));
}

// Each subscribeUser posts the identified notification once. The second address replaces the first
// rather than being added beside it.
TEST_F(SessionTest, SubscribingReplacesTheStoredSubscriptionAndPersists)
{
    observeIdentified();
    session().subscribeUser("first@example.org", true);
    session().subscribeUser("second@example.org", false);
    EXPECT_EQ(countIdentifiedPosts(), 2);
    restart();

    const auto subscriptions = session().getEmailSubscriptions();
    ASSERT_TRUE(subscriptions.has_value());
    ASSERT_EQ(subscriptions->subscriptions.size(), 1u);
    // A new subscription starts unsynced (isSynced 0) with no isVerified. The stored JSON below
    // leaves the isVerified member out altogether.
    const auto stored = *subscriptions->getFirst();
    EXPECT_EQ(stored.email, "second@example.org");
    EXPECT_FALSE(stored.offer);
    EXPECT_EQ(stored.isSynced, 0);
    EXPECT_FALSE(stored.isVerified.has_value());

    const auto json =
        nlohmann::json::parse(*UserDefaults::standardUserDefaults().stringForKey(Session::EmailSubscriptionsKey));
    EXPECT_EQ(
        json,
        nlohmann::json::parse(R"({"subscriptions":[{"email":"second@example.org","offer":false,"isSynced":0}]})"));
}

// successfullySubscribed and successfullyVerified each set one flag to 1. The second takes the
// subscription as read back after the first, and both flags and the offer survive a reload.
TEST_F(SessionTest, MarksTheSubscriptionSignedUpThenVerified)
{
    session().subscribeUser("parent@example.org", true);
    const auto subscription = *session().getEmailSubscriptions()->getFirst();
    session().successfullySubscribed(subscription);
    session().successfullyVerified(*session().getEmailSubscriptions()->getFirst());
    restart();

    const auto subscriptions = *session().getEmailSubscriptions();
    ASSERT_EQ(subscriptions.subscriptions.size(), 1u);
    EXPECT_EQ(subscriptions.subscriptions[0].isSynced, 1);
    EXPECT_EQ(subscriptions.subscriptions[0].isVerified, 1);
    EXPECT_TRUE(subscriptions.subscriptions[0].offer);

    // Removing leaves a readable empty list, not a missing value.
    session().removeEmailSubscriptions();
    EXPECT_FALSE(session().getEmailSubscriptions()->hasSubscriptions());
}

TEST_F(SessionTest, UnreadableSubscriptionsAreReplacedByTheNextChange)
{
    // Each text is unreadable: not JSON, a member missing, an array, null, or offer given as a
    // string.
    for (const char* text : {"not json", R"({"subscriptions":[{"email":"a@b.c"}]})", "[]", "null",
                             R"({"subscriptions":[{"email":"a@b.c","offer":"yes","isSynced":0}]})"}) {
        UserDefaults::standardUserDefaults().setString(Session::EmailSubscriptionsKey, text);
        // Unlike an absent key, which gives an empty list, unreadable text gives nullopt, and the
        // read does not overwrite it.
        EXPECT_FALSE(session().getEmailSubscriptions().has_value()) << text;
        EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(Session::EmailSubscriptionsKey), text)
            << "reading must leave the text alone";

        // Subscribing still works, because it writes a fresh list over the unreadable text.
        session().subscribeUser("parent@example.org", false);
        const auto subscriptions = session().getEmailSubscriptions();
        ASSERT_TRUE(subscriptions.has_value()) << text;
        EXPECT_EQ(subscriptions->getFirst()->email, "parent@example.org");
    }

    // Truncated JSON is likewise replaced by removeEmailSubscriptions with a readable empty list.
    UserDefaults::standardUserDefaults().setString(Session::EmailSubscriptionsKey, "{");
    session().removeEmailSubscriptions();
    ASSERT_TRUE(session().getEmailSubscriptions().has_value());
    EXPECT_FALSE(session().getEmailSubscriptions()->hasSubscriptions());
}

// Even when the defaults cannot be saved, reading the subscriptions answers an empty list rather
// than nullopt.
TEST_F(SessionTest, AnswersAnEmptyListWhenTheUserDefaultsCannotBeWritten)
{
    // A documents folder below a plain file cannot be created.
    const auto blocker = documentsDirectory() / "blocker";
    ASSERT_TRUE(FileLocations::writeFileAtomically(blocker, "x"));
    // Pointing the documents folder below the blocking file, then resetting, makes the next
    // standard defaults use a location that cannot be created.
    FileLocations::setDocumentsDirectory(blocker / "documents");
    UserDefaults::resetStandardForTesting();

    const auto subscriptions = session().getEmailSubscriptions();
    ASSERT_TRUE(subscriptions.has_value());
    EXPECT_FALSE(subscriptions->hasSubscriptions());
}

// Numbers are accepted for offer and for the flags: 1 reads as offer true and as flag value 1. An
// offer given as a string was rejected above.
TEST_F(SessionTest, ReadsOfferAndFlagsWrittenAsNumbers)
{
    UserDefaults::standardUserDefaults().setString(
        Session::EmailSubscriptionsKey,
        R"({"subscriptions":[{"email":"a@b.c","offer":1,"isSynced":1,"isVerified":1}]})");
    const auto first = session().getEmailSubscriptions()->getFirst();
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->offer);
    EXPECT_EQ(first->isSynced, 1);
    EXPECT_EQ(first->isVerified, 1);
}

// Before any write both switches read false and the hints setting counts as not updated. Writing
// hints as false still marks it updated, so an explicit false can be told apart from never set.
TEST_F(SessionTest, HintsAndConsentSwitchesPersist)
{
    EXPECT_FALSE(session().isHintsSettingUpdated());
    EXPECT_FALSE(session().isHintsEnabled());
    EXPECT_FALSE(session().isCompetitionConsentGiven());

    session().setHintsEnabled(false);
    session().setCompetitionConsentGiven(true);
    UserDefaults::resetStandardForTesting(); // synchronised at once: no save needed

    EXPECT_TRUE(session().isHintsSettingUpdated());
    EXPECT_FALSE(session().isHintsEnabled());
    EXPECT_TRUE(session().isCompetitionConsentGiven());
}

// The settings' learner held to the store a start opened: kida (id 1), nemo
// (id 2) and Zed (id 3) are its learners, mia was removed by a parent.
class SessionAgainstStoreTest : public StoreTestFixture {
protected:
    using Learner = Session::Learner;

    // Seeds three learners. Zed keeps a capitalised login, so matching against the store's own
    // spelling is tested.
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        buildSeed([](const auto& context) {
            // Zed's login as another program stored it, not lower-cased.
            for (const Learner& learner : {Learner{1, "kida", "Kida", "Kida"}, Learner{2, "nemo", "Nemo", "Nemo"},
                                           Learner{3, "Zed", "Zed", "Zed"}}) {
                auto student = Student::createManagedObjectInContext(context);
                // Every seed learner has all four fields, so each dereference has a value.
                student->setEntityId(*learner.entityId);
                student->setLogin(*learner.login);
                student->setFirstname(*learner.firstname);
                student->setLastname(*learner.lastname);
            }
        });
    }

    // What the settings hold of the learner playing, as written.
    static Learner settingsLearner()
    {
        // Reads the four keys directly, not through Session, so the check sees what was written.
        // The id is narrowed with static_cast, and the cases' ids fit in 32 bits.
        UserDefaults& settings = UserDefaults::standardUserDefaults();
        std::optional<std::int32_t> id;
        if (settings.hasKey(Session::StudentIdKey)) {
            id = static_cast<std::int32_t>(settings.integerForKey(Session::StudentIdKey));
        }
        return {id, settings.stringForKey(Session::StudentLoginKey),
                settings.stringForKey(Session::StudentFirstNameKey),
                settings.stringForKey(Session::StudentLastNameKey)};
    }

    // Renders a learner as id, login, first and last name, with "-" for each absent part and
    // strings quoted. For example, {7, "mia", nullopt, nullopt} gives "7 'mia' - -", so a failed
    // comparison shows which field differs.
    static std::string text(const Learner& learner)
    {
        const auto shown = [](const std::optional<std::string>& value) { return value ? "'" + *value + "'" : "-"; };
        return (learner.entityId ? std::to_string(*learner.entityId) : "-") + " " + shown(learner.login) + " "
            + shown(learner.firstname) + " " + shown(learner.lastname);
    }
};

// Each case writes a learner into fresh settings, opens the store one of three ways and calls
// keepToTheStore. It then checks the return value, the single log line, the settings after a
// reload and the login Session reports.
TEST_F(SessionAgainstStoreTest, TheSettingsNameOneLearnerOfTheStoreOrNobody)
{
    const Learner kida{1, "kida", "Kida", "Kida"};
    const Learner nemo{2, "nemo", "Nemo", "Nemo"};
    const Learner nobody{};
    const Learner mia{7, "mia", "Mia", "Mia"};
    // The store the start opens.
    enum class Store { Own, ReadOnly, SeedStandsIn };
    struct Case {
        const char* what;
        Store store;
        Learner settings;
        Learner expected;
        // What the one log line says; empty: nothing is logged.
        std::string logged;
    };
    // Shared message endings: gone ends a line when no store learner fits, and made follows a
    // settings learner that is rewritten as kida.
    const std::string gone = "as the learner playing, whom the store does not hold: nobody is logged in, and the "
                             "chooser opens";
    const std::string made = "is made the store's 'kida' (id 1, named 'Kida' 'Kida')";
    // The rules these cases pin down: the login wins over the id and is compared ignoring case,
    // and the store's spelling and names replace the settings'. An id is used only when there is
    // no login, and a login naming nobody clears everything even when the id fits. While the seed
    // stands in, the settings are left alone.
    const Case cases[] = {
        {"login and id agree", Store::Own, kida, kida, ""},
        {"nothing logged in", Store::Own, nobody, nobody, ""},
        {"the id and login of a learner a parent removed", Store::Own, mia, nobody, "'mia' (id 7) " + gone},
        {"an id of nobody beside kida's login",
         Store::Own,
         {7, "kida", "Kida", "Kida"},
         kida,
         "'kida' (id 7), " + made},
        {"a login of nobody beside kida's id", Store::Own, {1, "mia", "Kida", "Kida"}, nobody, "'mia' (id 1) " + gone},
        {"kida's login and nemo's id",
         Store::Own,
         {2, "kida", "Kida", "Kida"},
         kida,
         "two learners as the one playing, 'kida' by login and 'nemo' by id 2: the login's plays, as 'kida' (id 1, "
         "named 'Kida' 'Kida')"},
        {"the login only",
         Store::Own,
         {std::nullopt, "kida", std::nullopt, std::nullopt},
         kida,
         "'kida' (no id), " + made},
        {"the login in other letters", Store::Own, {1, "KIDA", "Kida", "Kida"}, kida, "'KIDA' (id 1), " + made},
        {"a login the store holds in capitals", Store::Own, {3, "Zed", "Zed", "Zed"}, {3, "Zed", "Zed", "Zed"}, ""},
        {"the id only",
         Store::Own,
         {2, std::nullopt, std::nullopt, std::nullopt},
         nemo,
         "id 2 (no login), is made the store's 'nemo' (id 2, named 'Nemo' 'Nemo')"},
        {"an id of nobody only",
         Store::Own,
         {7, std::nullopt, std::nullopt, std::nullopt},
         nobody,
         "id 7 (no login) " + gone},
        {"names only",
         Store::Own,
         {std::nullopt, std::nullopt, "Mia\n", std::nullopt},
         nobody,
         "named 'Mia\\n' (no id, no login) " + gone},
        {"stale names", Store::Own, {1, "kida", "Kid", std::nullopt}, kida, "'kida' (id 1), " + made},
        {"a removed learner beside a read-only store shown from memory", Store::ReadOnly, mia, nobody,
         "'mia' (id 7) " + gone},
        {"a removed learner while the seed stands in for the folder's store", Store::SeedStandsIn, mia, mia, ""},
    };
    Session& session = Session::getSharedInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty documents folder and fresh defaults, so nothing carries
        // over from the case before.
        CoreDataStore::resetDefaultStoreForTesting();
        std::filesystem::remove_all(documentsDirectory());
        std::filesystem::create_directories(documentsDirectory());
        UserDefaults::resetStandardForTesting();
        UserDefaults& settings = UserDefaults::standardUserDefaults();
        // Only fields that are present get written, so absent ones stay missing keys rather than
        // empty values.
        if (c.settings.entityId) {
            settings.setInteger(Session::StudentIdKey, *c.settings.entityId);
        }
        for (const auto& [key, value] : {std::pair{Session::StudentLoginKey, c.settings.login},
                                         std::pair{Session::StudentFirstNameKey, c.settings.firstname},
                                         std::pair{Session::StudentLastNameKey, c.settings.lastname}}) {
            if (value) {
                settings.setString(key, *value);
            }
        }
        // Saved before the store starts, so the settings are on disk when keepToTheStore runs.
        ASSERT_TRUE(settings.synchronize());
        // ReadOnly: a first start creates the store file, then it is closed and made
        // owner-read-only, so the second start opens a copy in memory. SeedStandsIn: a directory
        // at the store path leaves only the seed.
        if (c.store == Store::ReadOnly) {
            startStore();
            CoreDataStore::resetDefaultStoreForTesting();
            std::filesystem::permissions(storePath(), std::filesystem::perms::owner_read);
        } else if (c.store == Store::SeedStandsIn) {
            std::filesystem::create_directories(storePath());
        }
        startStore();
        // Only the Own case runs on the file; the other two run in memory.
        ASSERT_EQ(CoreDataStore::defaultStore().isRunningInMemory(), c.store != Store::Own);

        std::vector<std::string> lines;
        bool changed = false;
        {
            // The capture is scoped around the call, so only keepToTheStore's lines are collected,
            // and they are copied out before it ends.
            test::LogCapture log;
            changed = session.keepToTheStore();
            lines = log.lines();
        }
        // keepToTheStore returns true exactly when it logged, that is, when it changed the
        // settings.
        EXPECT_EQ(changed, !c.logged.empty());
        if (c.logged.empty()) {
            EXPECT_EQ(lines, std::vector<std::string>{});
        } else {
            EXPECT_EQ(lines.size(), 1u);
            // The emptiness check guards lines[0], so an empty capture fails the expectation
            // instead of indexing past the end.
            EXPECT_TRUE(!lines.empty() && lines[0].find(c.logged) != std::string::npos)
                << ::testing::PrintToString(lines);
        }
        // On disk at once: a kill before the next save does not bring it back.
        UserDefaults::resetStandardForTesting();
        EXPECT_EQ(text(settingsLearner()), text(c.expected));
        // Session reports the expected login only when the folder's own store is open. With the
        // seed standing in, it reports no login even though the settings keep mia.
        EXPECT_EQ(session.getLoggedInStudentLogin(),
                  CoreDataStore::defaultStore().isFolderOwnStore() ? c.expected.login : std::nullopt);
    }
}

// Adding an address already in the list replaces that entry, so three adds leave two. Equality
// compares only the address, as the last line shows with offer true against false.
TEST(EmailSubscriptionsTest, AddingReplacesBySameAddress)
{
    EmailSubscriptions list;
    EXPECT_FALSE(list.getFirst().has_value());
    list.addSubscription(EmailSubscription("a@b.c", false));
    list.addSubscription(EmailSubscription("d@e.f", false));
    list.addSubscription(EmailSubscription("a@b.c", true));
    ASSERT_EQ(list.subscriptions.size(), 2u);
    for (const auto& subscription : list.subscriptions) {
        EXPECT_EQ(subscription.offer, subscription.email == "a@b.c") << subscription.email;
    }
    EXPECT_EQ(EmailSubscription("a@b.c", true), EmailSubscription("a@b.c", false));
}

} // namespace
} // namespace quorvane
