#include "menus/MenusRegistration.h"

#include "board/GameBoardDetail.h"
#include "board/ResultLayer.h"
#include "menus/ButtonsPanelScene.h"
#include "menus/CreditsLayer.h"
#include "menus/DefaultResultLayer.h"
#include "menus/Home.h"
#include "menus/MainMenuLayer.h"
#include "menus/MapScene.h"
#include "menus/OpponentChooser.h"
#include "menus/SelectUserLayer.h"
#include "platform/engine/SceneNode.h"
#include "shell/screens/PausePanelFactory.h"
#include "shell/screens/ScreenRegistry.h"
#include "story/SceneClassRegistry.h"

namespace quorvane {

void MenusRegistration::registerAll()
{
    // The registry shows the home screen at launch, so it fades in.
    ScreenRegistry::registry.add(Home::ScreenName, [] { return Home::scene(true); });
    PausePanelFactory::slot.install([](const PausePanelCallbacks& callbacks) -> std::shared_ptr<Node> {
        auto panel = std::make_shared<ButtonsPanelScene>();
        panel->setupCallbackForResume(callbacks.onResume, callbacks.onQuit, callbacks.onRestart, callbacks.onSound,
                                      callbacks.onMusic, callbacks.onHints, callbacks.mode);
        return panel;
    });
    ScreenRegistry::registry.add(CreditsLayer::ScreenName, [] { return CreditsLayer::scene(); });
    // The chooser with nobody to tell, to look at.
    ScreenRegistry::registry.add(SelectUserLayer::ScreenName, [] {
        return SelectUserLayer::scene(SelectUserLayer::Use::ChangeLearner, std::weak_ptr<SelectUserDelegate>());
    });
    // The settings panel alone, to look at.
    ScreenRegistry::registry.add(SettingsPanelScreen, [] {
        auto panel = std::make_shared<ButtonsPanelScene>();
        panel->setupCallbackForQuit(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    ButtonsPanelScene::SettingsMode);
        panel->setTag(ButtonsPanelScene::PanelTag);
        auto scene = SceneNode::create();
        scene->addChild(panel, ButtonsPanelScene::PanelZ);
        return scene;
    });
    SplitScreenMultiplayerHelper::chooser.install(&OpponentChooser::scene);
    ResultLayer::registry.add(DefaultResultLayer::ClassName, [] { return std::make_shared<DefaultResultLayer>(); });
    // The result screen over a practice round of 9 of 10 candies, to look at.
    ScreenRegistry::registry.add(DefaultResultLayer::ScreenName, [] {
        auto scene = SceneNode::create();
        auto layer = std::make_shared<DefaultResultLayer>();
        scene->addChild(layer);
        auto detail = GameBoardDetail::create();
        detail->setMode(GameBoardDetail::ModePractice);
        detail->setCandiesEaten(SampleCandiesEaten);
        detail->setTotalCorrectAnswers(SampleCorrectCandies);
        layer->setupWith(SampleBoardName, detail);
        return scene;
    });
    // Story rows name the world menu and the map by class.
    auto& classes = SceneClassRegistry::registry;
    classes.add(MainMenuLayer::ClassName, &MainMenuLayer::scene);
    classes.add(MapScene::ClassName, &MapScene::scene);
}

} // namespace quorvane
