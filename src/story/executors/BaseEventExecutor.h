#pragma once
// The base of the frames that hand their work to the characters' powers: it
// raises one event with itself as the callback bound to one follow-up type
// and ends the frame when that follow-up comes. A watchdog ends the frame
// anyway when no power ever answers. Owned by the story scene for its frame;
// the raised event keeps it alive as its callback target.
#include <memory>

#include "story/executors/BaseExecutor.h"

namespace quorvane {

class Character;
class EventPayload;

class BaseEventExecutor : public BaseExecutor {
public:
    // Director seconds after which an unanswered event frame ends by itself.
    static constexpr double WatchdogSeconds = 15.0;
    static constexpr std::int64_t MoveActionTag = 100;

    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;
    bool reportsEnd() const override { return true; }

    // Ends the frame once; later calls (a late follow-up, the watchdog) do nothing.
    void exitIfDone();

protected:
    // Raises the member's event; called once per frame.
    virtual void raise() = 0;

    // Raises `type` on `target`, with this executor called back on `endType`.
    void raiseEvent(int type, EventPayload data, const std::shared_ptr<Character>& target,
                    const std::shared_ptr<Character>& good, const std::shared_ptr<Character>& bad, int endType);
    // Stops the character's story grid move in progress.
    static void stopGridMove(const std::shared_ptr<Character>& character);

private:
    void startWatchdog();

    bool done = false;
    bool raising = false;
};

} // namespace quorvane
