#include "menus/MenusRegistration.h"

#include "menus/ButtonsPanelScene.h"
#include "menus/Home.h"
#include "menus/MainMenuLayer.h"
#include "menus/MapScene.h"
#include "platform/engine/SceneNode.h"
#include "shell/screens/PausePanelFactory.h"
#include "shell/screens/ScreenRegistry.h"
#include "story/SceneClassRegistry.h"

namespace quorvane {

void MenusRegistration::registerAll()
{
    // The registry shows the home screen at launch, so it fades in.
    ScreenRegistry::getSharedInstance().registerScreen(Home::ScreenName, [] { return Home::scene(true); });
    PausePanelFactory::install([](const PausePanelCallbacks& callbacks) -> std::shared_ptr<Node> {
        auto panel = std::make_shared<ButtonsPanelScene>();
        panel->setupCallbackForResume(callbacks.onResume, callbacks.onQuit, callbacks.onRestart, callbacks.onSound,
                                      callbacks.onMusic, callbacks.onHints, callbacks.mode);
        return panel;
    });
    // The settings panel alone, to look at.
    ScreenRegistry::getSharedInstance().registerScreen(SettingsPanelScreen, [] {
        auto panel = std::make_shared<ButtonsPanelScene>();
        panel->setupCallbackForQuit(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    ButtonsPanelScene::SettingsMode);
        panel->setTag(ButtonsPanelScene::PanelTag);
        auto scene = SceneNode::create();
        scene->addChild(panel, ButtonsPanelScene::PanelZ);
        return scene;
    });
    // Story rows name the world menu and the map by class.
    auto& classes = SceneClassRegistry::getSharedInstance();
    classes.registerSceneClass(MainMenuLayer::ClassName, &MainMenuLayer::scene);
    classes.registerSceneClass(MapScene::ClassName, &MapScene::scene);
}

} // namespace quorvane
