#pragma once
// The game's launch, in one place and in its order: the command line, the
// display check, the OpenGL probe's process (forked while nothing else
// runs), the data folder and the log, every folder's registrations
// (services, hooks, screens and factories, bottom to top), the sound, the
// engine and the application controller, which runs the game until it ends.
// main() hands over to run(); benchmarks call registerAll().
namespace quorvane {

class GameStartup {
public:
    static constexpr const char* kProgramName = "quorvane";
    static constexpr int kExitFailure = 1;
    static constexpr int kExitUsage = 2;

    // The whole life of the executable; returns its exit status.
    static int run(int argc, char** argv);
    // Fills every slot and registry the folders provide, once, before the
    // launch. A folder added to the game adds its registerAll() here, in the
    // order of the folders.
    static void registerAll();
};

} // namespace quorvane
