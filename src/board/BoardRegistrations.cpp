/*
 * Installs a SceneStrategyLevelTable as the level table, then registers the counter demo and
 * Vortle practice screens with the shared screen registry, all from one free function.
 */
#include "board/BoardRegistrations.h"

#include <memory>

#include "board/CounterDemoLayer.h"
#include "board/SceneStrategyLevelTable.h"
#include "board/VortleScene.h"
#include "data/LevelTable.h"
#include "shell/ScreenRegistry.h"

namespace quorvane {

void registerBoard()
{
    LevelTable::install(std::make_shared<SceneStrategyLevelTable>());
    ScreenRegistry::getSharedInstance().registerScreen(CounterDemoLayer::ScreenName, &CounterDemoLayer::scene);
    ScreenRegistry::getSharedInstance().registerScreen(VortleScene::ScreenName, &VortleScene::practiceScreen);
}

} // namespace quorvane
