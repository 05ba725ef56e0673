#pragma once
// The names of the screens that a folder below the screen's own opens or
// looks for by name: the scene list's types (the store keeps them), the
// screen registry's and the result-screen registry's keys, the story's scene
// classes. Declared once, here, low enough for every folder; each screen's
// own ScreenName or ClassName is this name.

namespace quorvane {

struct ScreenNames {
    // The board round: the type of the scene list's boards.
    static constexpr const char* VortleScene = "VortleScene";
    // The solo result screen, and the board's stand-in for it.
    static constexpr const char* DefaultResultLayer = "DefaultResultLayer";
    // The world map: the type of the scene list's maps.
    static constexpr const char* MapScene = "MapScene";
    // The world menu the story opens between worlds.
    static constexpr const char* MainMenuLayer = "MainMenuLayer";
    // The home screen, the shell's placeholder until the menus register theirs.
    static constexpr const char* Home = "Home";
    // The review of grade and skills the menu shows after a login.
    static constexpr const char* SkillFilterStudentLoginView = "SkillFilterStudentLoginView";
};

} // namespace quorvane
