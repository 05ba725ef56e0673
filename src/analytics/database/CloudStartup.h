#pragma once
// The realtime database's start-up at launch, on a background thread:
// creates the client's app, brings up authentication and the database,
// signs in anonymously and turns on-device persistence on. Its console lines
// are the ones people compare with the hosted client's. Nothing waits for
// it; a failure shows only in the log.
#include <functional>
#include <memory>
#include <string>

#include "platform/services/RealtimeDatabaseClient.h"

namespace quorvane {

class CloudStartup {
public:
    // How long the wait pauses between two checks of a pending operation,
    // and after a failed start (milliseconds).
    static constexpr int kCheckPauseMilliseconds = 100;
    static constexpr int kFailurePauseMilliseconds = 2000;

    using PauseStep = std::function<void(int milliseconds)>;

    // 0 once started, 1 when the modules did not come up.
    static int run(RealtimeDatabaseClient& client);
    // Pauses until the operation is settled, then logs when it came to
    // nothing or to an error; the caller reads the error itself.
    static void waitForCompletion(const RealtimeDatabaseOperation& operation, const std::string& name);

    // Replaces the real pause (a sleep) with the given step; null puts the
    // sleep back (tests).
    static void setPauseStepForTesting(PauseStep step);

private:
    static void pause(int milliseconds);
};

} // namespace quorvane

// The start-up's entry, as the launch calls it: on the process's client
// (made with its service log when there is none yet). The arguments are
// not used.
int common_main(int argc, const char* argv[]);
