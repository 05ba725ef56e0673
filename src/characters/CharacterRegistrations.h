#pragma once
// Puts this folder's screens and factories in place at start-up: the screens
// "CharacterDemo", "MovementDemo" and "RosterDemo", the power classes and
// the character classes by name.
// main() calls it once, after the shell's services.

namespace quorvane {

void registerCharacters();
// The powers alone, by class name (tests and screens that need no screens).
void registerCharacterPowers();
// The character classes alone, by class name.
void registerCharacterClasses();

} // namespace quorvane
