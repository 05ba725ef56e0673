#pragma once
// Vododuz's earthquake: its countdown ticks and its own landings count the
// wait down; when the wait is over, its next landing (or the one that ended
// it) becomes a super jump in place that shakes its row. Owned by its
// character.
#include "characters/powers/SuperJumpEventHandler.h"

namespace quorvane {

class EarthquakeEventHandler : public SuperJumpEventHandler {
public:
    static constexpr const char* ClassName = "EarthquakeEventHandler";

    EarthquakeEventHandler();

    bool shouldActionBePerformed(const Event& event) const override;
};

} // namespace quorvane
