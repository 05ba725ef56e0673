#pragma once
// The display a character is sized for: the board grid and the map, or
// story scenes, the result screen and the story prompts.

namespace quorvane {

enum CharacterContext : int {
    CharacterContextBoard = 0,
    CharacterContextScene = 1,
};

} // namespace quorvane
