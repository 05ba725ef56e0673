// A stop asked by SIGINT or SIGTERM is kept from the first line of main until
// the game acts on it, even when the signals are caught again (the loop used
// to, and cleared what the start had been asked); a forked copy given
// the default handlers back still ends on the signal. Each case runs in a
// forked copy of the test program, whose handlers and request are its own.
#include "platform/foundation/StopRequest.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// Runs `body` in a forked copy and answers how that ended (waitpid's status).
int stopRequestEnding(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        std::_Exit(body());
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return status;
}

TEST(StopRequestTest, ASignalIsKeptUntilActedOnAndTheProcessGoesOn)
{
    struct Case {
        const char* name;
        int signal;
        // Caught again after the signal, as the loop once did.
        bool caughtAgain;
    };
    const std::vector<Case> cases = {
        {"SIGTERM", SIGTERM, false},
        {"SIGINT", SIGINT, false},
        {"SIGTERM, then the loop starts", SIGTERM, true},
        {"SIGINT, then the loop starts", SIGINT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int status = stopRequestEnding([&c] {
            StopRequest::catchSignals();
            if (StopRequest::isRequested()) {
                return 2;
            }
            raise(c.signal);
            if (c.caughtAgain) {
                StopRequest::catchSignals();
            }
            return StopRequest::isRequested() && StopRequest::signalNumber() == c.signal ? 0 : 1;
        });
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

TEST(StopRequestTest, AForkedCopyGivenTheDefaultsBackEndsOnTheSignal)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const int status = stopRequestEnding([signal] {
            StopRequest::catchSignals();
            StopRequest::restoreDefaultHandlers();
            raise(signal);
            return 0;
        });
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
    }
}

} // namespace
} // namespace quorvane
