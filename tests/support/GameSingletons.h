#pragma once
// The game's shared instances above the engine put back to their first state:
// no learner logged in, no story in progress, no store, alert, overlay, audio
// engine or intro music left over, no scene restarter and no registered
// screens. Fixtures that play the whole game call it before and after each
// test, so one test's learner or open store never leaks into the next.
#include "data/model/CoreDataStore.h"
#include "data/settings/Session.h"
#include "platform/app/OverlayWindow.h"
#include "platform/audio/AudioEngine.h"
#include "platform/foundation/AlertCenter.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/screens/QuorvaneLayerBase.h"
#include "shell/screens/ScreenRegistry.h"
#include "story/StoryController.h"

namespace quorvane {

inline void resetGameSingletons()
{
    Session::getSharedInstance().terminateSession();
    StoryController::getSharedInstance().resetForTesting();
    CoreDataStore::resetDefaultStoreForTesting();
    AlertCenter::defaultCenter().resetForTesting();
    OverlayWindow::resetSharedInstanceForTesting();
    AudioEngine::resetSharedInstanceForTesting();
    QuorvaneCocosUtil::resetSharedInstanceForTesting();
    QuorvaneLayerBase::resetIntroMusicForTesting();
    QuorvaneLayerBase::sceneRestarter.install(nullptr);
    ScreenRegistry::registry.clear();
}

} // namespace quorvane
