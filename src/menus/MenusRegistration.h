#pragma once
// What the menus folder puts in place at start-up: the real home screen in
// the screen registry, over the shell's placeholder, the learner chooser and
// the credits screens, and the settings and pause panel in the pause-panel
// slot. Called once from the start-up file, after the story's and before the
// parents'.
namespace quorvane {

class MenusRegistration {
public:
    static constexpr const char* SettingsPanelScreen = "SettingsPanel";

    static void registerAll();
};

} // namespace quorvane
