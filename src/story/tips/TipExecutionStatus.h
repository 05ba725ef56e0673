#pragma once
// What the tip runner hands back to the board after each call: whether a tip
// holds the moment (and how), which moment is being run and the game
// parameters it was run with, so the runner can take the moment up again.
// The runner owns the one status; the board keeps a shared reference.
#include <map>
#include <string>

namespace quorvane {

class TipExecutionStatus {
public:
    using Parameters = std::map<std::string, std::string>;

    static constexpr int StatusNotBlocking = 0;
    // Until the tip is done and a finger is lifted (or the tip says it is done).
    static constexpr int StatusBlocking = 1;
    // A blocking tip that waits "inSeconds" first.
    static constexpr int StatusBlockingTimed = 2;

    int getStatus() const { return status; }
    void setStatus(int value) { status = value; }
    const std::string& getEvent() const { return event; }
    void setEvent(const std::string& value) { event = value; }
    const Parameters& getParameters() const { return parameters; }
    void setParameters(const Parameters& value) { parameters = value; }

    // Touches go to the runner only then; a timed block is not "blocked".
    bool isBlocked() const { return status == StatusBlocking; }
    // A tip holds the moment, timed or not.
    bool isWaitingForTip() const { return status == StatusBlocking || status == StatusBlockingTimed; }

private:
    int status = StatusNotBlocking;
    std::string event;
    Parameters parameters;
};

} // namespace quorvane
