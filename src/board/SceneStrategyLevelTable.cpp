/*
 * Answers a scene row's ruveduz and candy target from the level the shared resolver finds, which
 * is the default level when none matches.
 */
#include "board/SceneStrategyLevelTable.h"

#include "board/SceneStrategyResolver.h"

namespace quorvane {

LevelTable::Level SceneStrategyLevelTable::findStrategyFor(const StudentScene& row) const
{
    const auto level = SceneStrategyResolver::getSharedInstance().findStrategyFor(&row);
    return Level{level->getRuveduzCharacter(), level->getTotalCandiesToCollect()};
}

} // namespace quorvane
