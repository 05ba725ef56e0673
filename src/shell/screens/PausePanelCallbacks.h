#pragma once
// What a pause panel calls back on the screen that opened it: its six
// controls (resume, quit, restart, sound, music, hints), each given the
// control that was pressed, and the panel's mode (0: the in-game pause
// panel). The screen layer fills it; the panel keeps it.
#include <functional>

namespace quorvane {

class Node;

struct PausePanelCallbacks {
    // The in-game pause panel.
    static constexpr int PauseMode = 0;

    using Callback = std::function<void(Node* sender)>;

    Callback onResume;
    Callback onQuit;
    Callback onRestart;
    Callback onSound;
    Callback onMusic;
    Callback onHints;
    int mode = PauseMode;
};

} // namespace quorvane
