#include "characters/CharacterRegistrations.h"

#include "characters/CharacterDemoLayer.h"
#include "shell/ScreenRegistry.h"

namespace quorvane {

void registerCharacters()
{
    ScreenRegistry::getSharedInstance().registerScreen(CharacterDemoLayer::ScreenName, &CharacterDemoLayer::scene);
}

} // namespace quorvane
