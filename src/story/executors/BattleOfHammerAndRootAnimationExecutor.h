#pragma once
// The "BattleOfHammerAndRootAnimation" frame: the monster throws its hammer
// at a point by cell (3, 3); when the hammer leaves its hand, the villain
// throws a root at the same point, and the frame ends when the root lands.
// Owned by the story scene for its frame; the raised events keep it alive.
#include <any>

#include "platform/engine/Point.h"
#include "story/executors/BaseEventExecutor.h"

namespace quorvane {

class GameController;

class BattleOfHammerAndRootAnimationExecutor : public BaseEventExecutor {
public:
    // Damage stage 3 plays no damage animation.
    static constexpr int NoDamageStage = 3;
    static constexpr int HammerFlightSeconds = 1;
    static constexpr double RootFlightSeconds = 0.8;
    static constexpr int MeetColumn = 3;
    static constexpr int MeetRow = 3;
    static constexpr double SideDivisor = 3.5;
    static constexpr double RiseDivisor = 1.4;
    static constexpr double IconWidthDivisor = 10.0;

    // The hammer's release (17): the root flies to the hammer's point.
    void throwRoot(const std::any& object);
    // Places the icon by the ground point and answers its position, the aim point.
    Point positionImpactIcon(const std::shared_ptr<GameController>& scene, const Character& opponent,
                             const Character& actor, const Point& groundPosition) const;

protected:
    void raise() override;
};

} // namespace quorvane
