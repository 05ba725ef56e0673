#include "story/StoryRegistrations.h"

#include "shell/ScreenRegistry.h"
#include "story/SpeechBubbleDemoLayer.h"

namespace quorvane {

void registerStory()
{
    ScreenRegistry::getSharedInstance().registerScreen(SpeechBubbleDemoLayer::ScreenName,
                                                       &SpeechBubbleDemoLayer::scene);
}

} // namespace quorvane
