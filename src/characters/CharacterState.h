#pragma once
// A character's state: a plain int chosen when it is created (the monster's
// may change). The story names states in words; stateForName turns a name
// into its number, Unknown for a name it does not know. The same number means
// different poses for different characters, so several words share one.
#include <string>

namespace quorvane {

class CharacterState {
public:
    static constexpr int Unknown = -1;
    static constexpr int Happy = 0;
    static constexpr int Sad = 0;
    static constexpr int Mysterious = 0;
    static constexpr int TiedUp = 1;
    static constexpr int Attack = 1;
    static constexpr int Revealed = 1;
    static constexpr int DoingMagic = 2;
    static constexpr int AtPeace = 3;
    static constexpr int Trapped = 3;
    static constexpr int LookingRight = 4;
    static constexpr int Surprised = 4;
    static constexpr int Protected = 5;
    static constexpr int ProtectedDry = 6;
    static constexpr int Determined = 7;

    static int stateForName(const std::string& name);
};

} // namespace quorvane
