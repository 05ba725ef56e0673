#pragma once
// Learner data's view of the level table: the ruveduz and the candy target
// of a scene row's level, answered from SceneStrategyResolver. Installed into
// LevelTable at start-up (registerBoard), so the story rows can ask without
// reaching up to the board.
#include "data/services/LevelTable.h"

namespace quorvane {

class SceneStrategyLevelTable : public LevelTable {
public:
    Level findStrategyFor(const StudentScene& row) const override;
};

} // namespace quorvane
