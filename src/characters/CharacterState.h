#pragma once
// A character's state: a plain int chosen when it is created (the monster's
// may change). The story names states in words; stateForName turns a name
// into its number, -1 for a name it does not know.
#include <string>

namespace quorvane {

class CharacterState {
public:
    static constexpr int Unknown = -1;

    static int stateForName(const std::string& name);
};

} // namespace quorvane
