#pragma once
// Asks the machine's OpenGL driver its name in a short-lived process of its
// own. Loading the driver to ask it maps it into the asking process for good
// (Mesa's llvmpipe on a machine without a graphics driver: some 60 MB that
// SDL's software renderer, chosen then, never uses). The game's executable
// answers the probe's option first thing in its start-up: it opens a hidden
// OpenGL window through SDL, writes the renderer's name to its output and
// ends. Main thread.
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace quorvane {

class OpenGlProbe {
public:
    // The hidden option the probe's process is started with.
    static constexpr const char* kOption = "--opengl-probe";
    // The answer's line: this, then the renderer's name (empty when no
    // OpenGL renderer could be made).
    static constexpr const char* kAnswerPrefix = "opengl-renderer:";
    // Loading Mesa takes well under a second, even on a slow machine.
    static constexpr std::chrono::milliseconds kTimeout{5000};
    // Names are short ("llvmpipe (LLVM 15.0.6, 256 bits)"); anything longer
    // is cut, and output beyond this is not read.
    static constexpr std::size_t kMostNameBytes = 256;
    static constexpr std::size_t kMostOutputBytes = 4096;

    // Whether this process was started as the probe (the option alone).
    static bool isAsked(int argc, char** argv);
    // Answers and ends the process: nothing of the driver or of SDL is torn
    // down (or checked for leaks), the process is over.
    [[noreturn]] static void answerAndExit();

    // The program that answers the probe (the game's own executable); until
    // it is set, the window back end asks the driver in its own process.
    static void setProgram(std::optional<std::filesystem::path> program);
    static const std::optional<std::filesystem::path>& getProgram();

    // Starts the probe of the set program, so it runs while the launch goes
    // on; nothing when no program is set or one is already running.
    static void start();
    // The running probe's answer (started now when none is): the
    // renderer's name, empty when it could make no OpenGL renderer; nothing
    // when there is no program, or it could not be started, ended without
    // answering or did not answer within `timeout` of being started (then
    // it is killed). Logged either way. The probe is over after it.
    static std::optional<std::string> answer(std::chrono::milliseconds timeout = kTimeout);
    // Ends a running probe whose answer is not wanted any more.
    static void cancel();
    // Runs `program` as the probe and answers as answer() does.
    static std::optional<std::string> ask(const std::filesystem::path& program,
                                          std::chrono::milliseconds timeout = kTimeout);

    // The OpenGL driver's own name for itself, asked of the context SDL's GL
    // renderer has just made current; empty for other renderers.
    static std::string rendererName(SDL_Renderer* renderer);
};

} // namespace quorvane
