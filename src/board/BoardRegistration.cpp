/*
 * Puts the board's services in place at start-up. registerAll installs a SceneStrategyLevelTable
 * into the LevelTable slot, registers the counter demo and Vortle practice screens and a
 * placeholder result layer, and runs registerTwoPlayer last. registerTwoPlayer can also be called
 * on its own. It adds the two two-player play strategies, keyed by mode, along with the
 * multi-player result layer and the split-screen demo and result screens.
 */
#include "board/BoardRegistration.h"

#include <memory>

#include "board/CounterDemoLayer.h"
#include "board/GameBoardDetail.h"
#include "board/MultiPlayerMultipleDevicesPlayStrategy.h"
#include "board/MultiPlayerResultLayer.h"
#include "board/MultiPlayerSingleDevicePlayStrategy.h"
#include "board/PlaceholderResultLayer.h"
#include "board/PlayStrategyFactory.h"
#include "board/ResultLayer.h"
#include "board/SceneStrategyLevelTable.h"
#include "board/SplitScreenDemo.h"
#include "board/VortleScene.h"
#include "data/services/LevelTable.h"
#include "shell/screens/ScreenRegistry.h"

namespace quorvane {

void BoardRegistration::registerAll()
{
    LevelTable::slot.install(std::make_shared<SceneStrategyLevelTable>());
    // Each screen is registered by its name with a function that builds a new scene for it.
    ScreenRegistry::registry.add(CounterDemoLayer::ScreenName, &CounterDemoLayer::scene);
    ScreenRegistry::registry.add(VortleScene::ScreenName, &VortleScene::practiceScreen);
    // The menus register the real solo result screen under the same name.
    ResultLayer::registry.add(PlaceholderResultLayer::ClassName,
                              [] { return std::make_shared<PlaceholderResultLayer>(); });
    registerTwoPlayer();
}

void BoardRegistration::registerTwoPlayer()
{
    auto& strategies = PlayStrategyFactory::twoPlayerStrategies;
    // Each factory takes the board detail by value and moves it into the new strategy, so the
    // strategy holds the shared pointer it was given.
    strategies.add(PlayStrategyFactory::modeKey(GameBoardDetail::ModeSplitScreen),
                   [](std::shared_ptr<GameBoardDetail> detail) {
                       return std::make_shared<MultiPlayerSingleDevicePlayStrategy>(std::move(detail));
                   });
    strategies.add(PlayStrategyFactory::modeKey(GameBoardDetail::ModeTwoDevices),
                   [](std::shared_ptr<GameBoardDetail> detail) {
                       return std::make_shared<MultiPlayerMultipleDevicesPlayStrategy>(std::move(detail));
                   });
    // Result layers are keyed by class name. The one-player placeholder in registerAll is keyed by
    // the same scheme.
    ResultLayer::registry.add(MultiPlayerResultLayer::ClassName, &MultiPlayerResultLayer::create);
    ScreenRegistry::registry.add(SplitScreenDemo::ScreenName, &SplitScreenDemo::scene);
    ScreenRegistry::registry.add(MultiPlayerResultLayer::ScreenName, &MultiPlayerResultLayer::scene);
}

} // namespace quorvane
