#pragma once
// The numbers of the board's play modes, as the launch of a round passes them
// from the story or the home screen to the board, its pattern choice and its
// base layer. Declared once, here, low enough for every folder.

namespace quorvane {

struct PlayModes {
    static constexpr int StoryMode = 0;
    static constexpr int PracticeMode = 1;
    static constexpr int TwoDevicesMode = 2;
    static constexpr int SplitScreenMode = 3;
};

} // namespace quorvane
