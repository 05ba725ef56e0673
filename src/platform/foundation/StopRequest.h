#pragma once
// A stop asked of the whole process by SIGINT or SIGTERM. The handlers are
// installed at the first line of `main`, so a stop asked while the game is
// still starting (putting a store back, importing thousands of learners) is
// kept until the start can act on it; nothing clears it. Long start-up steps
// ask it between whole transactions, the loop at every frame. Any thread.
namespace quorvane {

class StopRequest {
public:
    // Puts this class's handler on SIGINT and SIGTERM. SDL installs its own
    // only over the default handler, so it leaves this one in place.
    static void catchSignals();
    // The default handlers back: for a forked copy of the process, which must
    // still end at once on a signal.
    static void restoreDefaultHandlers();
    static bool isRequested();
    // The signal that asked it; 0 when none did.
    static int signalNumber();
};

} // namespace quorvane
