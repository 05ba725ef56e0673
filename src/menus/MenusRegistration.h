#pragma once
// What the menus folder puts in place at start-up: the real home screen in
// the screen registry, over the shell's placeholder, the learner chooser and
// the credits screens, the settings and pause panel in the pause-panel slot,
// and the solo result screen in the board's result registry. Called once
// from the start-up file, after the story's and before the parents'.
#include "data/names/ScreenNames.h"

namespace quorvane {

class MenusRegistration {
public:
    static constexpr const char* SettingsPanelScreen = "SettingsPanel";
    // The sample round the result screen shows on its own.
    static constexpr const char* SampleBoardName = ScreenNames::VortleScene;
    static constexpr int SampleCandiesEaten = 9;
    static constexpr int SampleCorrectCandies = 10;

    static void registerAll();
};

} // namespace quorvane
