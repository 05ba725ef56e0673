/*
 * Reads two [column, row] cells from "portalPositions" and raises a create-portal event with them
 * as the input and output portals. The frame ends when the other character's move ends.
 */
#include "story/executors/PortalAnimationExecutor.h"

#include "characters/Character.h"
#include "characters/events/EventPayload.h"
#include "characters/events/EventType.h"
#include "characters/powers/CreatePortalEventHandler.h"
#include "configuration/json/array.h"
#include "story/frames/AnimationFrameData.h"
#include "story/frames/FrameValue.h"
#include <spdlog/spdlog.h>

namespace quorvane {

void PortalAnimationExecutor::raise()
{
    auto character = getCharacter();
    auto other = getRuveduzCharacter();
    const auto positions = AnimationFrameData(getFrameData()).getPortalPositions();
    std::vector<Point> cells;
    // Entries that are not arrays of at least two values are skipped. Each value goes through
    // FrameValue::toInt, and values after the second are ignored.
    if (positions && positions->get_kind() == json::kind::array) {
        for (const json::value& cell : positions->get_array()) {
            if (cell.get_kind() == json::kind::array && cell.get_array().size() >= 2) {
                cells.push_back(Point{double(FrameValue::toInt(cell.get_array().at(0))),
                                      double(FrameValue::toInt(cell.get_array().at(1)))});
            }
        }
    }
    // Fewer than two usable cells logs an error and raises no event. With more than two, only the
    // first two are used.
    if (cells.size() < 2) {
        spdlog::error("PortalAnimation: \"portalPositions\" needs two [column, row] cells");
        return;
    }
    // The first cell is the input portal, the second the output portal.
    EventPayload::Dictionary portals{{CreatePortalEventHandler::InputKey, cells[0]},
                                     {CreatePortalEventHandler::OutputKey, cells[1]}};
    raiseEvent(EventTypeCreatePortal, std::move(portals), other, character, other, EventTypeMoveEnded);
}

} // namespace quorvane
