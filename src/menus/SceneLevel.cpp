#include "menus/SceneLevel.h"

#include <optional>

#include "board/SceneStrategy.h"
#include "board/SceneStrategyResolver.h"
#include "data/model/CoreDataStore.h"
#include "data/model/Scene.h"
#include "data/model/StudentScene.h"
#include "data/settings/Session.h"
#include "equations/FullAppStrategy.h"
#include "platform/store/KeyPath.h"
#include "platform/store/SortDescriptor.h"

namespace quorvane {

std::shared_ptr<const SceneStrategy> SceneLevel::currentLevelFor(const std::string& sceneName)
{
    const auto& resolver = SceneStrategyResolver::getSharedInstance();
    if (const auto studentId = Session::getSharedInstance().getLoggedInStudentId()) {
        return resolver.findStrategyFor(FullAppStrategy().getCurrentSceneFor(static_cast<std::int32_t>(*studentId)));
    }
    const auto scenes = Scene::fetchWithPredicate(key("name") == sceneName, std::optional<SortDescriptor>(),
                                                  CoreDataStore::mainQueueContext(), 1);
    const auto act = scenes.empty() ? std::nullopt : scenes.front()->act();
    for (const auto& level : resolver.strategies()) {
        if (act && level->act() == act) {
            return level;
        }
    }
    return resolver.defaultStrategy();
}

} // namespace quorvane
