#include "platform/engine/sdl/OpenGlProbe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/foundation/Utf8.h"

namespace quorvane {

namespace {
std::optional<std::filesystem::path>& probeProgram()
{
    static std::optional<std::filesystem::path> program;
    return program;
}

// A probe started and not yet answered: its process, the pipe's end its
// answer comes through, and when it was started.
struct RunningProbe {
    pid_t child = -1;
    int output = -1;
    std::chrono::steady_clock::time_point started;
};

std::optional<RunningProbe>& runningProbe()
{
    static std::optional<RunningProbe> running;
    return running;
}

// The answer's name from the probe's output: the first whole line that
// starts with the prefix, cut to its bound, anything but printable ASCII
// (which drivers' names are) as '?', so it is safe in the settings and the
// log; nothing when there is no such line.
std::optional<std::string> answerIn(std::string_view output)
{
    const std::string_view prefix = OpenGlProbe::kAnswerPrefix;
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = std::min(output.find('\n', start), output.size());
        const std::string_view line = output.substr(start, end - start);
        if (end < output.size() && line.substr(0, prefix.size()) == prefix) {
            std::string name(line.substr(prefix.size(), OpenGlProbe::kMostNameBytes));
            for (char& byte : name) {
                if (byte < ' ' || byte > '~') {
                    byte = '?';
                }
            }
            return name;
        }
        start = end + 1;
    }
    return std::nullopt;
}

void reap(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
}
} // namespace

bool OpenGlProbe::isAsked(int argc, char** argv)
{
    return argc == 2 && argv[1] != nullptr && std::string_view(argv[1]) == kOption;
}

void OpenGlProbe::answerAndExit()
{
    std::string name;
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        // Hidden: the child sees nothing of it.
        SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_Renderer* renderer = window != nullptr
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
            : nullptr;
        if (renderer != nullptr) {
            name = rendererName(renderer);
        }
    }
    std::printf("%s%s\n", kAnswerPrefix, name.c_str());
    std::fflush(stdout);
    std::_Exit(0);
}

void OpenGlProbe::setProgram(std::optional<std::filesystem::path> program)
{
    probeProgram() = std::move(program);
}

const std::optional<std::filesystem::path>& OpenGlProbe::getProgram()
{
    return probeProgram();
}

namespace {
std::optional<RunningProbe> spawnProbe(const std::filesystem::path& program)
{
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) {
        spdlog::warn("The OpenGL probe could not be started: {}", std::strerror(errno));
        return std::nullopt;
    }
    // Its output is the pipe; none of our other files (the store, the
    // folder's lock) are its.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    const std::string path = program.string();
    char* const arguments[] = {const_cast<char*>(path.c_str()), const_cast<char*>(OpenGlProbe::kOption), nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (spawned != 0) {
        close(ends[0]);
        spdlog::warn("The OpenGL probe {} could not be started: {}", Utf8::escapedForLog(path), std::strerror(spawned));
        return std::nullopt;
    }
    return RunningProbe{child, ends[0], std::chrono::steady_clock::now()};
}

// Reads the probe's answer until the deadline, then ends the probe.
std::optional<std::string> collect(const RunningProbe& probe, std::chrono::milliseconds timeout)
{
    const auto deadline = probe.started + timeout;
    std::string output;
    bool ended = false;
    while (output.size() < OpenGlProbe::kMostOutputBytes && !answerIn(output)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd readable{probe.output, POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;
        }
        char buffer[512];
        const ssize_t count = read(probe.output, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            ended = true;
            break;
        }
        output.append(buffer, static_cast<std::size_t>(count));
    }
    close(probe.output);
    // Whatever it was still doing, it is of no more use.
    kill(probe.child, SIGKILL);
    reap(probe.child);
    auto name = answerIn(output);
    if (!name) {
        spdlog::warn("The OpenGL probe gave no answer ({})",
                     ended ? "it ended without one" : "none within " + std::to_string(timeout.count()) + " ms");
    }
    return name;
}
} // namespace

void OpenGlProbe::start()
{
    if (runningProbe() || !probeProgram()) {
        return;
    }
    runningProbe() = spawnProbe(*probeProgram());
}

std::optional<std::string> OpenGlProbe::answer(std::chrono::milliseconds timeout)
{
    start();
    auto& running = runningProbe();
    if (!running) {
        return std::nullopt;
    }
    const RunningProbe probe = *running;
    running.reset();
    return collect(probe, timeout);
}

void OpenGlProbe::cancel()
{
    auto& running = runningProbe();
    if (!running) {
        return;
    }
    close(running->output);
    kill(running->child, SIGKILL);
    reap(running->child);
    running.reset();
}

std::optional<std::string> OpenGlProbe::ask(const std::filesystem::path& program, std::chrono::milliseconds timeout)
{
    const auto probe = spawnProbe(program);
    return probe ? collect(*probe, timeout) : std::nullopt;
}

std::string OpenGlProbe::rendererName(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr
        || std::string_view(info.name).find("opengl") == std::string_view::npos) {
        return {};
    }
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

} // namespace quorvane
