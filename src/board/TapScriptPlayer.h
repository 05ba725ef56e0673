#pragma once
// Plays a tap script on whatever screen runs: each tap goes through the
// director's touch dispatcher as a finger down and up at its time, and typed
// text and keys through the director's text input as the window's keyboard
// does, so a scripted session meets the same code as a child's finger and
// keyboard. Cells are found on the running board's land; points are view
// points. A wait for the network blocks until the game's HTTP client has
// nothing in flight (its answers then run on the main queue's next turn);
// a held network ends the headless run's waits for answers.
// Times count from the first turn of the run loop after start().
// Main thread only.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Point.h"
#include "platform/foundation/TapScript.h"

namespace quorvane {

class TapScriptPlayer {
public:
    static constexpr std::int64_t FirstTouchId = 7000;
    // The longest a wait for the network blocks, in wall seconds.
    static constexpr double NetworkWaitSeconds = 30.0;

    // Queues the taps on the main queue.
    static void start(std::vector<ScriptedTap> taps);
    // One step now; false (logged) when a cell has no board to land on, or
    // the network is still busy after NetworkWaitSeconds.
    static bool tap(const ScriptedTap& tap);
    // The view point (origin top left) of a cell of the running, unturned board.
    static std::optional<Point> viewPointOfCell(int column, int row);
};

} // namespace quorvane
