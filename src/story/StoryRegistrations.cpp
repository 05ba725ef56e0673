/*
 * Registers the speech-bubble and tip demo screens and the eleven coach tip executors through the
 * getSharedInstance form of ScreenRegistry and TipExecutorRegistry. registerStory adds the two
 * screens and then calls registerTipExecutors, which tests can call on its own. Each tip type maps
 * to a factory that makes a new executor on every call.
 */
#include "story/StoryRegistrations.h"

#include "shell/ScreenRegistry.h"
#include "story/SpeechBubbleDemoLayer.h"
#include "story/TipDemoLayer.h"
#include "story/tips/TipExecutorRegistry.h"
#include "story/tips/executors/CandyEquationsExecutor.h"
#include "story/tips/executors/EquationResultAnimateExecutor.h"
#include "story/tips/executors/EquationResultExecutor.h"
#include "story/tips/executors/GameConversationExecutor.h"
#include "story/tips/executors/HighlightCandiesIfRequiredExecutor.h"
#include "story/tips/executors/PlayVoiceExecutor.h"
#include "story/tips/executors/RuveduzInformationExecutor.h"
#include "story/tips/executors/WaitForMessageSyncExecutor.h"
#include "story/tips/executors/WhereToSeeCandyCountExecutor.h"
#include "story/tips/executors/WhereToSeeResultExecutor.h"
#include "story/tips/executors/WhereToSeeSettingExecutor.h"

namespace quorvane {

namespace {
// Each call of the stored factory makes a new T behind a shared pointer; the key is the tip's bare
// type string.
template <typename T>
void registerTip(const char* type)
{
    TipExecutorRegistry::getSharedInstance().registerExecutor(type, [] { return std::make_shared<T>(); });
}
} // namespace

void registerStory()
{
    ScreenRegistry::getSharedInstance().registerScreen(SpeechBubbleDemoLayer::ScreenName,
                                                       &SpeechBubbleDemoLayer::scene);
    ScreenRegistry::getSharedInstance().registerScreen(TipDemoLayer::ScreenName, &TipDemoLayer::scene);
    // The tip executors come after the screens; in the code here, neither step depends on the
    // other.
    registerTipExecutors();
}

// Eleven keys, each the bare type a tip uses; a type missing here has no executor in the shared
// registry.
void registerTipExecutors()
{
    // The tips file names each by its type; the class is the type + "Executor".
    registerTip<GameConversationExecutor>("GameConversation");
    registerTip<CandyEquationsExecutor>("CandyEquations");
    registerTip<EquationResultExecutor>("EquationResult");
    registerTip<WhereToSeeCandyCountExecutor>("WhereToSeeCandyCount");
    registerTip<WhereToSeeResultExecutor>("WhereToSeeResult");
    registerTip<WhereToSeeSettingExecutor>("WhereToSeeSetting");
    registerTip<RuveduzInformationExecutor>("RuveduzInformation");
    registerTip<HighlightCandiesIfRequiredExecutor>("HighlightCandiesIfRequired");
    registerTip<EquationResultAnimateExecutor>("EquationResultAnimate");
    registerTip<WaitForMessageSyncExecutor>("WaitForMessageSync");
    registerTip<PlayVoiceExecutor>("PlayVoice");
}

} // namespace quorvane
