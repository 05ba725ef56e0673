/*
 * Holds one process-wide LaunchHooks, made on first call; tests replace it with a fresh default
 * one.
 */
#include "shell/startup/LaunchHooks.h"

namespace quorvane {

LaunchHooks& LaunchHooks::shared()
{
    static LaunchHooks hooks;
    return hooks;
}

void LaunchHooks::resetForTesting()
{
    shared() = LaunchHooks();
}

} // namespace quorvane
