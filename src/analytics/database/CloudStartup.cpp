/*
 * Brings the realtime database client up in a fixed order: create the default app, initialize the
 * authentication and database modules, start anonymous sign-in, then enable persistence. Each
 * asynchronous step is waited on by polling its status with a pause. The pause is a real sleep
 * unless a test has installed a replacement step, which is kept in a mutex-guarded function-local
 * static. A failed module start pauses and returns 1. A failed sign-in is only logged, and
 * start-up goes on to return 0.
 */
#include "analytics/database/CloudStartup.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "analytics/database/RemoteDatabaseLog.h"

namespace quorvane {

namespace {
// Guards the pause step, since a test can replace it while the start-up thread is pausing.
std::mutex pauseMutex;
CloudStartup::PauseStep& pauseStep()
{
    // Empty until a test sets it, and an empty step means pause() sleeps.
    static CloudStartup::PauseStep step;
    return step;
}
} // namespace

int CloudStartup::run(RealtimeDatabaseClient& client)
{
    client.createApp(RealtimeDatabaseClient::kDefaultAppName);
    RemoteDatabaseLog::logMessage("Initialized Firebase App.");
    RemoteDatabaseLog::logMessage("Initialize Firebase Auth and Firebase Database.");
    const std::shared_ptr<RealtimeDatabaseOperation> initialized =
        client.initializeModules([](RealtimeDatabaseClient::Module module) {
            if (module == RealtimeDatabaseClient::Module::authentication) {
                RemoteDatabaseLog::logMessage("Attempt to initialize Firebase Auth.");
            } else {
                RemoteDatabaseLog::logMessage("Attempt to initialize Firebase Database.");
            }
        });
    // waitForCompletion only logs; the error code read next is what decides whether start-up goes
    // on.
    waitForCompletion(*initialized, "Initialize");
    // A nonzero code returns 1 after the two-second failure pause, so sign-in and persistence are
    // never attempted.
    if (initialized->getErrorCode() != 0) {
        RemoteDatabaseLog::logMessage("Failed to initialize Firebase libraries: %s",
                                      initialized->getErrorMessage().c_str());
        pause(kFailurePauseMilliseconds);
        return 1;
    }
    RemoteDatabaseLog::logMessage("Successfully initialized Firebase Auth and Firebase Database.");

    const std::shared_ptr<RealtimeDatabaseOperation> signIn = client.startAnonymousSignIn();
    waitForCompletion(*signIn, "SignInAnonymously");
    // Sign-in counts as done only when it is complete with error 0. Otherwise the messages are
    // logged and the database is still used without sign-in.
    if (signIn->getStatus() == RealtimeDatabaseOperation::Status::complete && signIn->getErrorCode() == 0) {
        RemoteDatabaseLog::logMessage("Auth: Signed in anonymously.");
    } else {
        RemoteDatabaseLog::logMessage("ERROR: Could not sign in anonymously. Error %d: %s", signIn->getErrorCode(),
                                      signIn->getErrorMessage().c_str());
        RemoteDatabaseLog::logMessage(
            "  Ensure your application has the Anonymous sign-in provider enabled in Firebase Console.");
        RemoteDatabaseLog::logMessage(
            "  Attempting to connect to the database anyway. This may fail depending on the security settings.");
    }

    RemoteDatabaseLog::logMessage("Setting the persistance on the database!!.");
    // Reached whatever the sign-in result was, so both sign-in outcomes end in 0.
    client.setPersistenceEnabled(true);
    RemoteDatabaseLog::logMessage("FInished initializing the Firebase App.");
    return 0;
}

void CloudStartup::waitForCompletion(const RealtimeDatabaseOperation& operation, const std::string& name)
{
    // A real pause per check: a sign-in that never answers costs a wake-up
    // every tenth of a second, not a whole core.
    while (operation.getStatus() == RealtimeDatabaseOperation::Status::pending) {
        // Checks happen every 100 ms. An operation that settles after 350 ms is seen after four
        // pauses, at about 400 ms.
        pause(kCheckPauseMilliseconds);
    }
    // A settled status other than complete is reported as an invalid result; a complete operation
    // is reported only when it carries an error code.
    if (operation.getStatus() != RealtimeDatabaseOperation::Status::complete) {
        RemoteDatabaseLog::logMessage("ERROR: %s returned an invalid result.", name.c_str());
    } else if (operation.getErrorCode() != 0) {
        RemoteDatabaseLog::logMessage("ERROR: %s returned error %d: %s", name.c_str(), operation.getErrorCode(),
                                      operation.getErrorMessage().c_str());
    }
}

void CloudStartup::setPauseStepForTesting(PauseStep step)
{
    std::lock_guard lock(pauseMutex);
    pauseStep() = std::move(step);
}

void CloudStartup::pause(int milliseconds)
{
    PauseStep step;
    {
        std::lock_guard lock(pauseMutex);
        // The step is copied under the lock and called outside it. A test step that blocks, or
        // that calls setPauseStepForTesting, therefore cannot deadlock on the non-recursive mutex.
        step = pauseStep();
    }
    if (step) {
        step(milliseconds);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

} // namespace quorvane

int common_main(int /*argc*/, const char* /*argv*/[])
{
    using quorvane::RealtimeDatabaseClient;
    // An existing shared client is reused, so start-up prepares the same client that
    // RemoteDatabaseImpl later reads through shared().
    std::shared_ptr<RealtimeDatabaseClient> client = RealtimeDatabaseClient::shared();
    if (!client) {
        // The client is created with its service recorder and registered as the shared one, so
        // later reference lookups find it.
        client = std::make_shared<RealtimeDatabaseClient>(
            std::make_shared<quorvane::ServiceRecorder>(RealtimeDatabaseClient::kServiceName));
        RealtimeDatabaseClient::setShared(client);
    }
    return quorvane::CloudStartup::run(*client);
}
