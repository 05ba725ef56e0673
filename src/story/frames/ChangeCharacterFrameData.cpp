/*
 * Turns the frame's state word into a CharacterState code, giving Unknown when the key is missing
 * or not a string.
 */
#include "story/frames/ChangeCharacterFrameData.h"

#include <optional>
#include <string>

#include "characters/CharacterState.h"

namespace quorvane {

int ChangeCharacterFrameData::getState() const
{
    const std::optional<std::string> name = readString(StateKey);
    return name ? CharacterState::stateForName(*name) : CharacterState::Unknown;
}

} // namespace quorvane
