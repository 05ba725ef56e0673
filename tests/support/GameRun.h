#pragma once
// The game binary run as a child's session is replayed: headless, seeded,
// with a data folder and a tap script, its console output kept as the log.
// Flow tests check what a session left behind (the store, the log) rather
// than the game's insides, so a press is proven only by a touch.
#include <sqlite3.h>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Base64.h"

namespace quorvane::flows {

struct GameRun {
    int exitCode = -1;
    // Everything the game printed, one log line a line.
    std::string log;
    // Wall time of the whole run.
    double seconds = 0.0;
    // What a GameProcess measured: the bytes the game wrote (to files and
    // its console, the kernel's count; -1 when it cannot tell) and its CPU
    // seconds, user and system.
    std::int64_t bytesWritten = -1;
    double cpuSeconds = 0.0;
};

inline std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Where a run's console output goes.
inline std::filesystem::path consolePath(const std::filesystem::path& dataDir)
{
    return dataDir.parent_path() / (dataDir.filename().string() + "-console.log");
}

inline std::string readConsole(const std::filesystem::path& dataDir)
{
    std::ifstream in(consolePath(dataDir));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shell command of a run (see runGame).
inline std::string gameCommand(const std::filesystem::path& dataDir, const std::vector<std::string>& arguments,
                               const std::filesystem::path& dataHome, const std::string& environment,
                               int timeoutSeconds = 0)
{
    std::filesystem::create_directories(dataDir);
    // The learner list shared between apps lives under XDG_DATA_HOME, not in
    // the data folder: a run of its own keeps one session's learners out of
    // the next (and out of the home folder).
    const std::filesystem::path sharedHome =
        dataHome.empty() ? dataDir.parent_path() / (dataDir.filename().string() + "-xdg") : dataHome;
    const std::string bound = timeoutSeconds > 0 ? "timeout -s KILL " + std::to_string(timeoutSeconds) + " env " : "";
    std::string command = environment + (environment.empty() ? "" : " ") + bound
        + "XDG_DATA_HOME=" + shellQuoted(sharedHome.string()) + " " + std::string(QUORVANE_EXECUTABLE)
        + " --headless --data-dir " + shellQuoted(dataDir.string());
    for (const auto& argument : arguments) {
        command += " " + shellQuoted(argument);
    }
    return command + " > " + shellQuoted(consolePath(dataDir).string()) + " 2>&1";
}

// Runs the game with these arguments (besides --headless and --data-dir).
// `dataHome` is where the game looks for the learner list shared between
// apps; by default a folder of this run's own. `environment`: assignments
// put before the command ("TZ=... https_proxy=..."). A run still going after
// `timeoutSeconds` (when given) is killed, and ends with exit code 137.
inline GameRun runGame(const std::filesystem::path& dataDir, const std::vector<std::string>& arguments,
                       const std::filesystem::path& dataHome = {}, const std::string& environment = {},
                       int timeoutSeconds = 0)
{
    const std::string command = gameCommand(dataDir, arguments, dataHome, environment, timeoutSeconds);
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    GameRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.log = readConsole(dataDir);
    return run;
}

// Runs the game as runGame does, but kills it (SIGKILL, as a crash or a
// power cut ends it) as soon as `killNow` answers true, asked every 10 ms;
// `killed` tells whether it was still running then. Gives up after
// `limitSeconds`. `environment`: assignments for the game, as runGame's.
inline GameRun runGameUntil(const std::filesystem::path& dataDir, const std::vector<std::string>& arguments,
                            const std::function<bool()>& killNow, bool* killed, double limitSeconds = 300.0,
                            const std::string& environment = {})
{
    // exec env: the shell's process becomes the game, so the kill reaches it.
    const std::string command = "exec env " + gameCommand(dataDir, arguments, {}, environment);
    const char* shellArguments[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t pid = -1;
    *killed = false;
    const auto start = std::chrono::steady_clock::now();
    GameRun run;
    if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(shellArguments), environ) != 0) {
        return run;
    }
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > limitSeconds || killNow()) {
            *killed = seconds <= limitSeconds;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.log = readConsole(dataDir);
    return run;
}

// The game started in the background, for a test that signals it while it
// runs or measures what it cost. Its console output is kept as the log, as
// runGame does. Killed when still running as the handle goes.
class GameProcess {
public:
    // `environment`: assignments for the game ("TZ=Asia/Kolkata", ...).
    GameProcess(const std::filesystem::path& dataDir, const std::vector<std::string>& arguments,
                const std::filesystem::path& dataHome, const std::vector<std::string>& environment = {})
        : output(dataDir.parent_path() / (dataDir.filename().string() + "-console.log"))
    {
        std::filesystem::create_directories(dataDir);
        std::string command = "exec env XDG_DATA_HOME=" + shellQuoted(dataHome.string());
        for (const auto& assignment : environment) {
            command += " " + shellQuoted(assignment);
        }
        command += " " + std::string(QUORVANE_EXECUTABLE) + " --headless --data-dir " + shellQuoted(dataDir.string());
        for (const auto& argument : arguments) {
            command += " " + shellQuoted(argument);
        }
        command += " > " + shellQuoted(output.string()) + " 2>&1";
        start = std::chrono::steady_clock::now();
        child = ::fork();
        if (child == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~GameProcess()
    {
        if (child > 0 && !reaped) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return child > 0; }
    bool running() const
    {
        siginfo_t info{};
        return child > 0 && !reaped
            && ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT | WNOHANG) == 0 && info.si_pid == 0;
    }
    void signal(int number) const { ::kill(child, number); }
    // The log so far.
    std::string log() const
    {
        std::ifstream in(output);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Waits for the game to end, at most `limitSeconds` (then it is killed
    // and the exit code is -1), and answers the run.
    GameRun wait(double limitSeconds)
    {
        GameRun run;
        const auto deadline = start + std::chrono::duration<double>(limitSeconds);
        bool ended = false;
        while (!ended) {
            siginfo_t info{};
            // Not reaped yet: the kernel's counts of the ended process stay readable.
            if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT | WNOHANG) == 0
                && info.si_pid == child) {
                ended = true;
            } else if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT);
                ended = true;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::ifstream io("/proc/" + std::to_string(child) + "/io");
        for (std::string line; std::getline(io, line);) {
            if (line.rfind("wchar: ", 0) == 0) {
                run.bytesWritten = std::stoll(line.substr(7));
            }
        }
        int status = 0;
        struct rusage usage {};
        ::wait4(child, &status, 0, &usage);
        reaped = true;
        run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
            + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.log = log();
        return run;
    }

private:
    std::filesystem::path output;
    std::chrono::steady_clock::time_point start;
    pid_t child = -1;
    bool reaped = false;
};

// The log's lines at error level or above (spdlog's "[error]" and "[critical]").
inline std::vector<std::string> errorLines(const std::string& log)
{
    std::vector<std::string> found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("[error]") != std::string::npos || line.find("[critical]") != std::string::npos
            || line.find("ERROR: AddressSanitizer") != std::string::npos
            || line.find("runtime error:") != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

// The rows of a query on a database file, read only as another program
// would, as text; empty when the file cannot be read.
inline std::vector<std::vector<std::string>> queryFile(const std::filesystem::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    std::vector<std::vector<std::string>> rows;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* value = sqlite3_column_text(statement, i);
                row.emplace_back(value ? reinterpret_cast<const char*>(value) : "");
            }
            rows.push_back(std::move(row));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// The rows of a query on the store of a data folder.
inline std::vector<std::vector<std::string>> queryStore(const std::filesystem::path& dataDir, const std::string& sql)
{
    return queryFile(dataDir / "quorvane-model.sqlite", sql);
}

// A fixture of tests/fixtures/flows.
inline std::string flowFixture(const std::string& name)
{
    return std::string(QUORVANE_TEST_FIXTURES) + "/flows/" + name;
}

// Two learners made in a sibling app, Mia the active one: the game imports
// them at launch and logs Mia in, so it opens on the menu rather than on a
// first run's story. Bo is there to be chosen as Mia's opponent.
inline constexpr const char* kMiaAndBo = R"([{"name":"Mia","grade":"G1","active":true,"deleted":false},)"
                                         R"({"name":"Bo","grade":"G1","active":false,"deleted":false}])";
inline constexpr const char* kSharedListName = "com.quorvane.students";

// The sibling apps' learner list (JSON text) as the file the game reads.
inline std::string sharedListFileText(const std::string& learners)
{
    return std::string(R"({"name":")") + kSharedListName + R"(","persistent":true,"items":{")" + kSharedListName
        + R"(":")" + Base64::encode(learners) + R"("}})";
}

// Writes the sibling apps' learner list where the game reads it.
inline void shareLearners(const std::filesystem::path& folder, const std::string& learners = kMiaAndBo)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (std::string(kSharedListName) + ".pasteboard")) << sharedListFileText(learners);
}

// The screens entered, in order, as every screen logs its entering.
inline std::vector<std::string> screensEntered(const std::string& log)
{
    static const std::string marker = "ENTERING the scene: ";
    std::vector<std::string> screens;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(marker);
        if (at != std::string::npos) {
            const std::string rest = line.substr(at + marker.size());
            screens.push_back(rest.substr(0, rest.find(' ')));
        }
    }
    return screens;
}

// The log lines from the first one holding `from` on, in order; empty when none does.
inline std::vector<std::string> linesFrom(const std::string& log, const std::string& from)
{
    std::vector<std::string> found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (!found.empty() || line.find(from) != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

} // namespace quorvane::flows
