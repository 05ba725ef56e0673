/*
 * Runs the program's startup through common_main against a recording realtime-database client. For
 * each outcome it checks the log lines, the pauses taken, the persistence setting and the
 * signed-in user. The fixture supplies client, pauses and start; pauses collects the milliseconds
 * of each pause the startup asks for. Failures are set on the client before the run, and a hook
 * can release a held sign-in at a chosen pause.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/RemoteDatabaseFixture.h"
#include "support/LogCapture.h"

namespace quorvane::test {
namespace {

class CloudStartupTest : public RemoteDatabaseFixture {};

// The four lines that every run logs before the outcome is known.
const std::vector<std::string> kOpening = {
    "Initialized Firebase App.",
    "Initialize Firebase Auth and Firebase Database.",
    "Attempt to initialize Firebase Auth.",
    "Attempt to initialize Firebase Database.",
};

// lines is taken by value and returned extended, so kOpening itself never changes.
std::vector<std::string> after(std::vector<std::string> lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

TEST_F(CloudStartupTest, LogsEachStepOfTheStartForEachOutcome)
{
    struct Case {
        const char* what;
        std::optional<RealtimeDatabaseClient::Failure> moduleFailure;
        std::optional<RealtimeDatabaseClient::Failure> signInFailure;
        int answer;
        std::vector<std::string> lines;
        std::vector<int> pauses;
        bool persistent;
    };
    // A sign-in failure still reaches persistence and returns 0. Only a module start failure
    // returns 1, after one kFailurePauseMilliseconds pause and without persistence.
    const Case cases[] = {
        {"success",
         std::nullopt,
         std::nullopt,
         0,
         after(kOpening,
               {"Successfully initialized Firebase Auth and Firebase Database.", "Auth: Signed in anonymously.",
                "Setting the persistance on the database!!.", "FInished initializing the Firebase App."}),
         {},
         true},
        {"a sign-in error goes on without an account",
         std::nullopt,
         RealtimeDatabaseClient::Failure{17, "The provider is disabled"},
         0,
         after(kOpening,
               {"Successfully initialized Firebase Auth and Firebase Database.",
                "ERROR: SignInAnonymously returned error 17: The provider is disabled",
                "ERROR: Could not sign in anonymously. Error 17: The provider is disabled",
                "  Ensure your application has the Anonymous sign-in provider enabled in Firebase Console.",
                "  Attempting to connect to the database anyway. This may fail depending on the security settings.",
                "Setting the persistance on the database!!.", "FInished initializing the Firebase App."}),
         {},
         true},
        {"an init error stops after a pause",
         RealtimeDatabaseClient::Failure{3, "No configuration"},
         std::nullopt,
         1,
         after(kOpening,
               {"ERROR: Initialize returned error 3: No configuration",
                "Failed to initialize Firebase libraries: No configuration"}),
         {CloudStartup::kFailurePauseMilliseconds},
         false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // A fresh client per case, so failures set in one case do not carry into the next.
        client = std::make_shared<RealtimeDatabaseClient>(
            std::make_shared<ServiceRecorder>(RealtimeDatabaseClient::kServiceName));
        RealtimeDatabaseClient::setShared(client);
        client->failModuleStartWith(each.moduleFailure);
        client->failSignInWith(each.signInFailure);
        // pauses is cleared so each case compares only its own pauses.
        pauses.clear();
        LogCapture log;
        const char* arguments[] = {"quorvane"};
        EXPECT_EQ(common_main(1, arguments), each.answer);
        EXPECT_EQ(log.lines(), each.lines);
        EXPECT_EQ(pauses, each.pauses);
        EXPECT_EQ(client->isPersistenceEnabled(), each.persistent);
        // A user id exists only when both the module start and the sign-in succeed.
        EXPECT_EQ(client->getUserId().has_value(), !each.signInFailure && !each.moduleFailure);
    }
}

TEST_F(CloudStartupTest, ASignInThatTakesLongPausesATenthOfASecondPerCheck)
{
    // The sign-in stays held until the 25th pause, so exactly 25 check pauses of
    // kCheckPauseMilliseconds are expected before it completes.
    constexpr int kChecksBeforeAnswer = 25;
    client->holdSignIns(true);
    CloudStartup::setPauseStepForTesting([this](int milliseconds) {
        pauses.push_back(milliseconds);
        // Releasing inside the pause hook lets the next check see the finished sign-in.
        if (pauses.size() == kChecksBeforeAnswer) {
            client->releaseHeldSignIns();
        }
    });
    LogCapture log;
    start();
    EXPECT_EQ(pauses, std::vector<int>(kChecksBeforeAnswer, CloudStartup::kCheckPauseMilliseconds));
    EXPECT_TRUE(client->getUserId().has_value());
    // After the long wait the startup still ends with its usual last line.
    EXPECT_EQ(log.lines().back(), "FInished initializing the Firebase App.");
}

TEST_F(CloudStartupTest, ADroppedOperationIsReportedAsAnInvalidResult)
{
    RealtimeDatabaseOperation dropped;
    // An invalidated operation is reported at once as an invalid result, with no pause taken.
    dropped.invalidate();
    LogCapture log;
    CloudStartup::waitForCompletion(dropped, "SignInAnonymously");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"ERROR: SignInAnonymously returned an invalid result."});
    EXPECT_TRUE(pauses.empty());
}

} // namespace
} // namespace quorvane::test
