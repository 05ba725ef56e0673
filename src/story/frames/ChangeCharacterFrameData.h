#pragma once
// Reader of a character swap: the character's name and the state the new
// character is made in, a FrameCodes state code named in words.
#include "story/frames/BaseDecoratedFrameData.h"

namespace quorvane {

class ChangeCharacterFrameData : public BaseDecoratedFrameData {
public:
    static constexpr const char* StateKey = "state";

    using BaseDecoratedFrameData::BaseDecoratedFrameData;

    // FrameCodes::StateUnknown (-1) for a name not in the table, or none.
    int getState() const;
};

} // namespace quorvane
