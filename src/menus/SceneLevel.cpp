/*
 * Finds which level a scene stands for and which villains came before it in its world, using the
 * data store and the strategy resolver. Scenes are found by name, and a level matches a scene when
 * their acts are equal. All lookups use the main-queue context.
 */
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
    // A logged-in learner's current scene picks the level and sceneName is ignored; only with
    // nobody logged in does the scene's own act count, and then the default.
    if (const auto studentId = Session::getSharedInstance().getLoggedInStudentId()) {
        return resolver.findStrategyFor(FullAppStrategy().getCurrentSceneFor(*studentId));
    }
    if (auto level = levelOfAct(sceneName)) {
        return level;
    }
    return resolver.defaultStrategy();
}

// Here the scene's own act comes first, so the learner's progress counts only when no level shares
// that act.
std::shared_ptr<const SceneStrategy> SceneLevel::levelOfScene(const std::string& sceneName)
{
    if (auto level = levelOfAct(sceneName)) {
        return level;
    }
    return currentLevelFor(sceneName);
}

std::vector<std::string> SceneLevel::villainsMetBefore(const std::string& sceneName)
{
    std::vector<std::string> villains;
    const auto context = CoreDataStore::mainQueueContext();
    const auto scenes = Scene::fetchWithPredicate(key(Scene::Attributes::name) == sceneName,
                                                  std::optional<SortDescriptor>(), context, 1);
    // With no scene of that name, or with no sequence or world on it, no earlier boards can be
    // found and the list stays empty.
    if (scenes.empty() || !scenes.front()->sequence() || !scenes.front()->world()) {
        return villains;
    }
    // Boards of the same world with a lower sequence, in ascending order, so villains come out in
    // story order: for sequence 4, the boards at 1 to 3.
    const auto boards = Scene::fetchWithPredicate(key(Scene::Attributes::type) == StudentScene::kBoardSceneType
                                                      && key(Scene::Attributes::world) == *scenes.front()->world()
                                                      && key(Scene::Attributes::sequence) < *scenes.front()->sequence(),
                                                  SortDescriptor(key(Scene::Attributes::sequence), true), context, 0);
    const auto& levels = SceneStrategyResolver::getSharedInstance().strategies();
    for (const auto& board : boards) {
        for (const auto& level : levels) {
            // The first level sharing the board's act wins; if it has no villain, that board adds
            // nothing.
            if (level->act() == board->act()) {
                if (auto villain = level->getRuveduzCharacter()) {
                    villains.push_back(std::move(*villain));
                }
                break;
            }
        }
    }
    return villains;
}

std::shared_ptr<const SceneStrategy> SceneLevel::levelOfAct(const std::string& sceneName)
{
    const auto scenes =
        Scene::fetchWithPredicate(key(Scene::Attributes::name) == sceneName, std::optional<SortDescriptor>(),
                                  CoreDataStore::mainQueueContext(), 1);
    // A missing scene, or a scene without an act, gives nullptr, meaning no match.
    const auto act = scenes.empty() ? std::nullopt : scenes.front()->act();
    if (!act) {
        return nullptr;
    }
    for (const auto& level : SceneStrategyResolver::getSharedInstance().strategies()) {
        if (level->act() == act) {
            return level;
        }
    }
    return nullptr;
}

} // namespace quorvane
