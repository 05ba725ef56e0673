#pragma once
// The base of the frames that animate one node of the story scene: a
// character, else a prop sprite, else the story layer. Members build their
// action in getSpriteAction; the base runs it and the end report inside a
// tagged speed action. Owned by the story scene for its frame; the running
// action keeps it alive until the action ends.
#include <cstdint>
#include <memory>
#include <vector>

#include "story/executors/BaseExecutor.h"

namespace quorvane {

class Character;
class FiniteTimeAction;
class Node;
class Speed;

class BaseAnimationExecutor : public BaseExecutor {
public:
    static constexpr double NormalSpeed = 1.0;
    static constexpr double FinishNowSpeed = 3.0;

    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;
    void onBeforeEndExecution() override;
    void finishNow() override;
    bool reportsEnd() const override { return true; }

    std::shared_ptr<Speed> getCurrentActionWithSpeed() const { return currentActionWithSpeed.lock(); }

protected:
    // The member's action; none in the base.
    virtual std::shared_ptr<FiniteTimeAction> getSpriteAction() { return nullptr; }
    virtual void onAnimationEnded();
    // The member's action followed by the end report; members that end
    // otherwise (through an event) give their own list.
    virtual std::vector<std::shared_ptr<FiniteTimeAction>> getActionSequence();

    // The frame's character, if the frame names one.
    std::shared_ptr<Character> getCharacter() const;
    // "inSeconds"; a frame without it is kept instant, as the data says, but logged.
    double getDurationLogged() const;
    // The node the action runs on: the character's root, else the prop, else the layer.
    std::shared_ptr<Node> getTargetNode() const;

private:
    void runOnTarget(const std::shared_ptr<Speed>& action);

    // Held weakly: the target node owns the running action, and the action owns
    // this executor until it ends.
    std::weak_ptr<Speed> currentActionWithSpeed;
    std::int64_t tag = -1;
};

} // namespace quorvane
