#include "board/BoardRegistration.h"

#include <memory>

#include "board/CounterDemoLayer.h"
#include "board/SceneStrategyLevelTable.h"
#include "board/VortleScene.h"
#include "data/services/LevelTable.h"
#include "shell/screens/ScreenRegistry.h"

namespace quorvane {

void BoardRegistration::registerAll()
{
    LevelTable::install(std::make_shared<SceneStrategyLevelTable>());
    ScreenRegistry::getSharedInstance().registerScreen(CounterDemoLayer::ScreenName, &CounterDemoLayer::scene);
    ScreenRegistry::getSharedInstance().registerScreen(VortleScene::ScreenName, &VortleScene::practiceScreen);
}

} // namespace quorvane
