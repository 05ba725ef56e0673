#include "board/BoardRegistration.h"

#include <memory>

#include "board/CounterDemoLayer.h"
#include "board/PlaceholderResultLayer.h"
#include "board/ResultLayer.h"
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
    // The menus register the real solo result screen under the same name.
    ResultLayer::registry().add(PlaceholderResultLayer::ClassName,
                                [] { return std::make_shared<PlaceholderResultLayer>(); });
}

} // namespace quorvane
