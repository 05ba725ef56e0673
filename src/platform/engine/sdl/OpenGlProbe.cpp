#include "platform/engine/sdl/OpenGlProbe.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/foundation/StopRequest.h"

namespace quorvane {

namespace {
// The forked probe: its process, the pipe it is asked through, the pipe its
// answer comes through, and when it was asked.
struct WaitingProbe {
    pid_t child = -1;
    int asking = -1;
    int answering = -1;
    std::optional<std::chrono::steady_clock::time_point> asked;
};

std::optional<WaitingProbe>& waitingProbe()
{
    static std::optional<WaitingProbe> probe;
    return probe;
}

// The threads of this process, counted in /proc; 0 when it cannot be read.
int threadCount()
{
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return 0;
    }
    int count = 0;
    while (const dirent* entry = readdir(tasks)) {
        count += entry->d_name[0] != '.' ? 1 : 0;
    }
    closedir(tasks);
    return count;
}

// The name in the probe's answer: its line after the prefix, cut to its
// bound, anything but printable ASCII (which drivers' names are) as '?', so
// it is safe in the settings and the log; nothing without a whole line.
std::optional<std::string> probeAnswerIn(std::string_view output)
{
    const std::string_view prefix = OpenGlProbe::kAnswerPrefix;
    const std::size_t end = output.find('\n');
    if (end == std::string_view::npos || output.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
    std::string name(output.substr(prefix.size(), std::min(end - prefix.size(), OpenGlProbe::kMostNameBytes)));
    for (char& byte : name) {
        if (byte < ' ' || byte > '~') {
            byte = '?';
        }
    }
    return name;
}

void reapProbe(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
}

// The probe's whole life, in the forked copy: waits for a word, answers,
// ends; ends at once when the game closes the pipe instead.
[[noreturn]] void serveProbe(int asking, int answering, const OpenGlProbe::Asking& ask)
{
    char word = 0;
    ssize_t got = 0;
    do {
        got = read(asking, &word, 1);
    } while (got < 0 && errno == EINTR);
    if (got == 1) {
        const std::string line = OpenGlProbe::kAnswerPrefix + ask() + "\n";
        std::size_t written = 0;
        while (written < line.size()) {
            const ssize_t count = write(answering, line.data() + written, line.size() - written);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                break;
            }
            written += static_cast<std::size_t>(count);
        }
    }
    // Nothing of the driver, SDL or the game's copy is torn down (or checked
    // for leaks): the process is over.
    std::_Exit(0);
}
} // namespace

bool OpenGlProbe::forkWaiting(Asking asking)
{
    if (waitingProbe() || threadCount() != 1) {
        return false;
    }
    int askingEnds[2] = {-1, -1};
    int answeringEnds[2] = {-1, -1};
    if (pipe2(askingEnds, O_CLOEXEC) != 0) {
        return false;
    }
    if (pipe2(answeringEnds, O_CLOEXEC) != 0) {
        close(askingEnds[0]);
        close(askingEnds[1]);
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        // The game's handlers only note a stop; the probe must end at once.
        StopRequest::restoreDefaultHandlers();
        close(askingEnds[1]);
        close(answeringEnds[0]);
        serveProbe(askingEnds[0], answeringEnds[1], asking);
    }
    close(askingEnds[0]);
    close(answeringEnds[1]);
    if (child < 0) {
        close(askingEnds[1]);
        close(answeringEnds[0]);
        return false;
    }
    waitingProbe() = WaitingProbe{child, askingEnds[1], answeringEnds[0], std::nullopt};
    return true;
}

bool OpenGlProbe::isWaiting()
{
    return waitingProbe().has_value();
}

void OpenGlProbe::start()
{
    auto& probe = waitingProbe();
    if (!probe || probe->asked) {
        return;
    }
    const char word = 'a';
    ssize_t written = 0;
    do {
        written = write(probe->asking, &word, 1);
    } while (written < 0 && errno == EINTR);
    probe->asked = std::chrono::steady_clock::now();
}

std::optional<std::string> OpenGlProbe::answer(std::chrono::milliseconds timeout)
{
    start();
    auto& waiting = waitingProbe();
    if (!waiting) {
        return std::nullopt;
    }
    const WaitingProbe probe = *waiting;
    waiting.reset();
    const auto deadline = probe.asked.value_or(std::chrono::steady_clock::now()) + timeout;
    std::string output;
    bool ended = false;
    while (output.size() < kMostAnswerBytes && output.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd readable{probe.answering, POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;
        }
        char buffer[512];
        const ssize_t count = read(probe.answering, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            ended = true;
            break;
        }
        output.append(buffer, static_cast<std::size_t>(count));
    }
    close(probe.asking);
    close(probe.answering);
    // Whatever it was still doing, it is of no more use.
    kill(probe.child, SIGKILL);
    reapProbe(probe.child);
    auto name = probeAnswerIn(output);
    if (!name) {
        spdlog::warn("The OpenGL probe gave no answer ({})",
                     ended ? "it ended without one" : "none within " + std::to_string(timeout.count()) + " ms");
    }
    return name;
}

void OpenGlProbe::cancel()
{
    auto& probe = waitingProbe();
    if (!probe) {
        return;
    }
    // Unasked, it ends as its pipe closes; asked, it is stopped.
    close(probe->asking);
    close(probe->answering);
    if (probe->asked) {
        kill(probe->child, SIGKILL);
    }
    reapProbe(probe->child);
    probe.reset();
}

std::string OpenGlProbe::askDriverHere()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return {};
    }
    // Hidden: nobody sees it.
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window != nullptr
        ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
        : nullptr;
    return renderer != nullptr ? rendererName(renderer) : std::string();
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
