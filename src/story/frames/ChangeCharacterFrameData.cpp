#include "story/frames/ChangeCharacterFrameData.h"

#include <array>
#include <utility>

#include "story/frames/FrameCodes.h"

namespace quorvane {

namespace {
constexpr std::array<std::pair<const char*, int>, 14> kStates{{
    {"TiedUp", FrameCodes::StateTiedUp},
    {"Happy", FrameCodes::StateHappy},
    {"Attack", FrameCodes::StateAttack},
    {"Protected", FrameCodes::StateProtected},
    {"ProtectedDry", FrameCodes::StateProtectedDry},
    {"Sad", FrameCodes::StateSad},
    {"AtPeace", FrameCodes::StateAtPeace},
    {"LookingRight", FrameCodes::StateLookingRight},
    {"Mysterious", FrameCodes::StateMysterious},
    {"Revealed", FrameCodes::StateRevealed},
    {"DoingMagic", FrameCodes::StateDoingMagic},
    {"Surprised", FrameCodes::StateSurprised},
    {"Trapped", FrameCodes::StateTrapped},
    {"Determined", FrameCodes::StateDetermined},
}};
} // namespace

int ChangeCharacterFrameData::getState() const
{
    const std::optional<std::string> name = readString(StateKey);
    if (!name) {
        return FrameCodes::StateUnknown;
    }
    for (const auto& [word, code] : kStates) {
        if (*name == word) {
            return code;
        }
    }
    return FrameCodes::StateUnknown;
}

} // namespace quorvane
