#pragma once
// Puts this folder's screens and factories in place at start-up: the screens
// "CharacterDemo", "MovementDemo" and "RosterDemo", the power classes and
// the character classes by name.
// GameStartup::registerAll() calls it once, after the shell's.

namespace quorvane {

class CharactersRegistration {
public:
    static void registerAll();
    // The powers alone, by class name (tests and screens that need no screens).
    static void registerPowers();
    // The character classes alone, by class name.
    static void registerClasses();
};

} // namespace quorvane
