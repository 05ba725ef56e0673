#pragma once
// The base of every story executor: the view size when it was made, and the
// scene, frame and scene data of its frame. It holds the scene weakly and
// forgets it when its frame ends, so a late end report (an animation that
// finishes after its frame) reaches no scene. Owned by the story scene
// while its frame is current; actions hold it weakly.
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Size.h"
#include "story/executors/SceneFrameExecutor.h"
#include "story/frames/FrameData.h"

namespace quorvane {

class Character;
class Node;

class BaseExecutor : public SceneFrameExecutor, public std::enable_shared_from_this<BaseExecutor> {
public:
    BaseExecutor();

    // Stores the arguments and returns the scene data unchanged.
    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;
    // Drops the scene.
    void onBeforeEndExecution() override;
    void finishNow() override {}
    void onGesture(int) override {}

    void initProperties(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                        std::shared_ptr<SceneData> sceneData);
    const Size& getWinSize() const { return szWin; }
    std::shared_ptr<StoryScene> getScene() const { return scene.lock(); }
    const FrameData& getFrameData() const { return frameData; }
    const std::shared_ptr<SceneData>& getSceneData() const { return sceneData; }
    // The size of a character's root node as drawn: a skeleton's box around
    // what it shows (its node has no content size), another node's bounding box.
    static Size rootNodeSize(const Node& node);
    // How far right of the node's position the middle of its drawn box lies:
    // a figure holding a wand out on one side is not centred on its feet.
    static double rootNodeCentreOffsetX(const Node& node);

protected:
    // Tells the scene (if still held) that this frame is done.
    void reportEnd();
    // The frame's "character" and "ruveduzCharacter" from the scene data.
    std::shared_ptr<Character> getCharacter() const;
    std::shared_ptr<Character> getRuveduzCharacter() const;
    // The scene data's character of the name; a missing one is logged.
    std::shared_ptr<Character> getNamed(const std::optional<std::string>& name) const;

private:
    Size szWin;
    std::weak_ptr<StoryScene> scene;
    FrameData frameData;
    std::shared_ptr<SceneData> sceneData;
};

} // namespace quorvane
