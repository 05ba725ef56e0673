#pragma once
// The base of the frames that keep a character moving about (random walks
// and flights): a start frame begins a loop of steps, each raised as an
// event whose follow-up calls the next step; a "Stop" frame for the same
// character sets its stop flag, which the loop notices at its next step.
// Each start begins a new generation, so a second start stops the first
// loop instead of running two. The frame is non-blocking; the raised events
// keep the executor alive as their callback target.
#include <any>
#include <cstdint>
#include <memory>

#include "story/executors/BaseExecutor.h"

namespace quorvane {

class Character;
class GameController;

class BaseRandomLoopExecutor : public BaseExecutor {
public:
    static constexpr int StoryRow = 3;

    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;

    // One step; the object is empty for the first and the callback's
    // arguments afterwards.
    void playAnimation(const std::any& object);
    // Sets the character's stop flag.
    void stopAnimation();
    // The scene of the callback's context, else this frame's story scene.
    std::shared_ptr<GameController> getScene(const std::any& object) const;

protected:
    // Raises the member's step event on the character.
    virtual void raiseStep(const std::shared_ptr<Character>& character,
                           const std::shared_ptr<GameController>& scene) = 0;
    std::shared_ptr<BaseRandomLoopExecutor> self();

private:
    std::string name;
    std::uint64_t generation = 0;
    bool stepping = false;
};

} // namespace quorvane
