// The game executable: everything from the command line to the end of the
// game is GameStartup's, in launch order.
#include "game/GameStartup.h"
#include "platform/foundation/StopRequest.h"

#if defined(__SANITIZE_ADDRESS__)
// In the sanitizer build, the desktop bus library that SDL opens for a real
// window keeps a buffer to the end of the process; it is not ours to free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
#endif

int main(int argc, char** argv)
{
    // Before anything slow: a stop asked during the start is kept and acted on.
    quorvane::StopRequest::catchSignals();
    return quorvane::GameStartup::run(argc, argv);
}
