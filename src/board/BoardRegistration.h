#pragma once
// Puts the board folder's services in place at start-up: the level table
// into learner data's LevelTable slot and the board's screens into the
// screen registry. Called once, after the shell's services, before launch.

namespace quorvane {

class BoardRegistration {
public:
    static void registerAll();
};

} // namespace quorvane
