#pragma once
// What the menus folder puts in place at start-up: the real home screen in
// the screen registry, over the shell's placeholder. Called once from the
// start-up file, after the story's and before the parents'.
namespace quorvane {

class MenusRegistration {
public:
    static void registerAll();
};

} // namespace quorvane
