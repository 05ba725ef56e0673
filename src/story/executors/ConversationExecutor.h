#pragma once
// The "Conversation" frame: fills the scene's speech bubble with a line,
// pointing at its speaker, and fades it in; or, with "Hide", fades it out.
// A shown line ends on the first tap after the bubble has finished
// speaking, or by itself when taps are not required. Owned by the story
// scene for its frame; it observes the bubble's end-of-speech post until
// its frame ends or it is released.
#include <cstdint>
#include <optional>

#include "story/executors/BaseExecutor.h"

namespace quorvane {

struct Notification;

class ConversationExecutor : public BaseExecutor {
public:
    static constexpr double ShownOpacity = 240.0;
    static constexpr double FadeSeconds = 1.0;
    static constexpr double DefaultFontUnits = 0.25;

    ~ConversationExecutor() override;

    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;
    void onGesture(int gesture) override;
    void onBeforeEndExecution() override;
    bool reportsEnd() const override { return true; }

    std::shared_ptr<SceneData> showConversation();
    std::shared_ptr<SceneData> hideConversation();
    void finishedSpeaking(const Notification& notification);

private:
    void stopObserving();

    std::optional<std::uint64_t> observer;
};

} // namespace quorvane
