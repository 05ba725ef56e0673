#pragma once
// Reader of a character swap: the character's name and the state the new
// character is made in, a CharacterState named in words.
#include "story/frames/BaseDecoratedFrameData.h"

namespace quorvane {

class ChangeCharacterFrameData : public BaseDecoratedFrameData {
public:
    static constexpr const char* StateKey = "state";

    using BaseDecoratedFrameData::BaseDecoratedFrameData;

    // CharacterState::Unknown for a name it does not know, or none.
    int getState() const;
};

} // namespace quorvane
