/*
 * Looks up the named character in the scene data and runs the frame's command on it through the
 * shared CharacterCommands. The frame acts at once, and the scene data is handed on unchanged.
 */
#include "story/executors/SendCommandExecutor.h"

#include <spdlog/spdlog.h>

#include "characters/Character.h"
#include "characters/CharacterCommands.h"
#include "story/executors/SceneData.h"
#include "story/frames/BaseDecoratedFrameData.h"

namespace quorvane {

std::shared_ptr<SceneData> SendCommandExecutor::executeFor(const std::shared_ptr<StoryScene>& scene,
                                                           const FrameData& frameData,
                                                           std::shared_ptr<SceneData> sceneData)
{
    initProperties(scene, frameData, std::move(sceneData));
    const BaseDecoratedFrameData frame(frameData);
    const auto name = frame.getCharacterName();
    const auto& command = frameData.getCommand();
    std::shared_ptr<Character> character;
    // Without a name or scene data, character stays null and the check below reports the error.
    if (name && getSceneData()) {
        character = getSceneData()->getCharacterWithName(*name);
    }
    // A missing character or command is logged, no command runs, and the scene data is still
    // returned.
    if (!character || !command) {
        spdlog::error("SendCommand: no character {} or no command", name.value_or("(none)"));
        return getSceneData();
    }
    CharacterCommands::getSharedInstance().perform(*character, *command);
    return getSceneData();
}

} // namespace quorvane
