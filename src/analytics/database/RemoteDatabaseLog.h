#pragma once
// The one step through which the remote database's adapter and its start-up
// write to the console: a C-style format and its arguments, one line to the
// game's log. Kept printf-shaped because those lines are read by people who
// compare them with the hosted client's own console output.
namespace quorvane {

class RemoteDatabaseLog {
public:
    static void logMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

} // namespace quorvane
