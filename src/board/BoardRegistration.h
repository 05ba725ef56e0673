#pragma once
// Puts the board folder's services in place at start-up: the level table
// into learner data's LevelTable slot and the board's screens into the
// screen registry, the two-player strategies, result screen and demo
// screens. Called once, after the shell's services, before launch.

namespace quorvane {

class BoardRegistration {
public:
    static void registerAll();
    // The two-player part alone (tests register it on their own).
    static void registerTwoPlayer();
};

} // namespace quorvane
