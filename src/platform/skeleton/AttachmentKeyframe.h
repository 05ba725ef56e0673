#pragma once
// One key of a slot's attachment timeline; an empty name removes the
// attachment. Owned by SlotAttachmentTimeline.
#include <string>

namespace quorvane {

struct AttachmentKeyframe {
    double time = 0.0;
    std::string name;
};

} // namespace quorvane
