#pragma once
// Asks the machine's OpenGL driver its name in a short-lived process of its
// own. Loading the driver to ask it maps it into the asking process for good
// (Mesa's llvmpipe on a machine without a graphics driver: some 60 MB that
// SDL's software renderer, chosen then, never uses). The process is a copy
// of the game forked at its very start, before any thread or file is made:
// it waits until it is asked (then loads the driver, writes its name back
// and ends) or told it is not needed. Main thread.
#include <SDL.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace quorvane {

class OpenGlProbe {
public:
    // What the probe's process does when asked: the renderer's name.
    using Asking = std::function<std::string()>;
    // The answer's line: this, then the name (empty: no OpenGL renderer).
    static constexpr const char* kAnswerPrefix = "opengl-renderer:";
    // Loading Mesa takes well under a second on a quiet machine, but more
    // than 5 s beside sixteen busy loops on eight cores. Waiting longer
    // costs nothing: asked in the game's process instead, the driver takes
    // as long (or hangs as long), and stays mapped for the whole game.
    static constexpr std::chrono::milliseconds kTimeout{20000};
    // Names are short ("llvmpipe (LLVM 15.0.6, 256 bits)"); longer ones are
    // cut, and no more than this much of the answer is read.
    static constexpr std::size_t kMostNameBytes = 256;
    static constexpr std::size_t kMostAnswerBytes = 4096;

    // Forks the probe's process, waiting to be asked. Refused (false, and
    // the window asks in the game's process) when this process already runs
    // other threads: the copy would hold their locks forever.
    static bool forkWaiting(Asking asking = askDriverHere);
    static bool isWaiting();
    // Asks it now, so it loads the driver while the launch goes on.
    static void start();
    // Its answer (asked now if it was not): the name, empty when it could
    // make no OpenGL renderer; nothing when there is no probe, or it ended
    // without answering or did not answer within `timeout` of being asked
    // (then it is killed). The probe is over after it.
    static std::optional<std::string> answer(std::chrono::milliseconds timeout = kTimeout);
    // Ends the probe unasked: the answer is not needed.
    static void cancel();

    // Asks the driver in this process, loading it here: opens a hidden
    // OpenGL window through SDL and reads its renderer's name.
    static std::string askDriverHere();
    // The OpenGL driver's own name for itself, asked of the context SDL's GL
    // renderer has just made current; empty for other renderers.
    static std::string rendererName(SDL_Renderer* renderer);
};

} // namespace quorvane
