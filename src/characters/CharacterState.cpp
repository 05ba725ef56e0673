/*
 * Turns story state words into numbers by a linear scan of a fixed fifteen-row table.
 */
#include "characters/CharacterState.h"

#include <array>
#include <string_view>
#include <utility>

namespace quorvane {

namespace {
// Several words share one number (Happy, Sad and Mysterious are all 0), so the table can only go
// from name to number.
constexpr std::array<std::pair<std::string_view, int>, 15> StateNames{{
    {"Happy", CharacterState::Happy},
    {"Sad", CharacterState::Sad},
    {"Mysterious", CharacterState::Mysterious},
    {"TiedUp", CharacterState::TiedUp},
    {"Attack", CharacterState::Attack},
    {"Revealed", CharacterState::Revealed},
    {"DoingMagic", CharacterState::DoingMagic},
    {"AtPeace", CharacterState::AtPeace},
    {"Trapped", CharacterState::Trapped},
    {"LookingRight", CharacterState::LookingRight},
    {"Surprised", CharacterState::Surprised},
    {"Protected", CharacterState::Protected},
    {"ProtectedDry", CharacterState::ProtectedDry},
    {"Determined", CharacterState::Determined},
    {"", CharacterState::Unknown},
}};
} // namespace

int CharacterState::stateForName(const std::string& name)
{
    for (const auto& [stateName, value] : StateNames) {
        // The empty-named row is skipped, so only the final return yields Unknown. Matching is
        // exact and case-sensitive: "TiedUp" gives 1 but "tiedup" gives -1.
        if (!stateName.empty() && stateName == name) {
            return value;
        }
    }
    return Unknown;
}

} // namespace quorvane
