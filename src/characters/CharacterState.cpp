#include "characters/CharacterState.h"

#include <array>
#include <string_view>
#include <utility>

namespace quorvane {

namespace {
constexpr std::array<std::pair<std::string_view, int>, 15> StateNames{{
    {"Happy", 0},
    {"Sad", 0},
    {"Mysterious", 0},
    {"TiedUp", 1},
    {"Attack", 1},
    {"Revealed", 1},
    {"DoingMagic", 2},
    {"AtPeace", 3},
    {"Trapped", 3},
    {"LookingRight", 4},
    {"Surprised", 4},
    {"Protected", 5},
    {"ProtectedDry", 6},
    {"Determined", 7},
    {"", CharacterState::Unknown},
}};
} // namespace

int CharacterState::stateForName(const std::string& name)
{
    for (const auto& [stateName, value] : StateNames) {
        if (!stateName.empty() && stateName == name) {
            return value;
        }
    }
    return Unknown;
}

} // namespace quorvane
