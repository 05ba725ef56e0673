#include "platform/foundation/StopRequest.h"

#include <signal.h>

#include <atomic>

namespace quorvane {

namespace {
std::atomic<int> stopRequestSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

void stopRequestHandler(int number)
{
    stopRequestSignal.store(number, std::memory_order_relaxed);
}

void stopRequestInstall(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Calls the start-up is in (a file read, a wait) go on; the stop is
    // acted on at the next safe point.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
} // namespace

void StopRequest::catchSignals()
{
    stopRequestInstall(stopRequestHandler);
}

void StopRequest::restoreDefaultHandlers()
{
    stopRequestInstall(SIG_DFL);
}

bool StopRequest::isRequested()
{
    return signalNumber() != 0;
}

int StopRequest::signalNumber()
{
    return stopRequestSignal.load(std::memory_order_relaxed);
}

} // namespace quorvane
