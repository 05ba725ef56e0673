#include "menus/MenusRegistration.h"

#include "menus/Home.h"
#include "shell/screens/ScreenRegistry.h"

namespace quorvane {

void MenusRegistration::registerAll()
{
    // The registry shows the home screen at launch, so it fades in.
    ScreenRegistry::getSharedInstance().registerScreen(Home::ScreenName, [] { return Home::scene(true); });
}

} // namespace quorvane
