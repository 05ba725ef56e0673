/*
 * Returns a copy of the frame's portalPositions value, whatever its JSON kind, or nothing when the
 * key is absent.
 */
#include "story/frames/AnimationFrameData.h"

namespace quorvane {

std::optional<json::value> AnimationFrameData::getPortalPositions() const
{
    const json::value* value = getFrameData().find(PortalPositionsKey);
    return value ? std::optional<json::value>(*value) : std::nullopt;
}

} // namespace quorvane
