#pragma once
// What a tab strip is built from: its tabs in order, and where it starts
// (the left edge and vertical centre of the strip). Plain record.
#include <vector>

#include "parents/TabDetail.h"
#include "platform/engine/Point.h"

namespace quorvane {

struct TabbedPanelDetail {
    std::vector<TabDetail> tabDetails;
    Point startPosition;
};

} // namespace quorvane
