// Preloaded into the game by launch tests (LD_PRELOAD) to catch it between
// two of its writes, or to give two of its moments one time; unset
// variables leave every call as it was.
//
// QUORVANE_SHIM_HOLD_RENAME_ONTO: a file name; a rename onto a file of that
// name writes the file named by QUORVANE_SHIM_HELD_MARKER and never
// returns, so the test can kill the game with the file not yet replaced.
// QUORVANE_SHIM_WALL_CLOCK: seconds since the epoch; the wall clock
// (CLOCK_REALTIME, which std::chrono::system_clock reads) stands still
// there. The steady clock goes on: the game's frames and waits need it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int namesHeldFile(const char* path)
{
    const char* held = getenv("QUORVANE_SHIM_HOLD_RENAME_ONTO");
    if (held == NULL || *held == '\0' || path == NULL) {
        return 0;
    }
    const char* slash = strrchr(path, '/');
    return strcmp(slash != NULL ? slash + 1 : path, held) == 0;
}

int rename(const char* from, const char* to)
{
    static int (*real)(const char*, const char*);
    if (namesHeldFile(to)) {
        const char* marker = getenv("QUORVANE_SHIM_HELD_MARKER");
        if (marker != NULL) {
            const int written = open(marker, O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (written >= 0) {
                close(written);
            }
        }
        for (;;) {
            pause();
        }
    }
    if (real == NULL) {
        real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    }
    return real(from, to);
}

int clock_gettime(clockid_t clock, struct timespec* time)
{
    static int (*real)(clockid_t, struct timespec*);
    const char* still = getenv("QUORVANE_SHIM_WALL_CLOCK");
    if (clock == CLOCK_REALTIME && still != NULL && *still != '\0') {
        time->tv_sec = (time_t)strtoll(still, NULL, 10);
        time->tv_nsec = 0;
        return 0;
    }
    if (real == NULL) {
        real = (int (*)(clockid_t, struct timespec*))dlsym(RTLD_NEXT, "clock_gettime");
    }
    return real(clock, time);
}
